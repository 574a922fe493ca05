#pragma once

#include "framework/framework.h"
#include "support/composition.h"
#include "support/engine_test.h"

namespace Zavrolen {

/// The shipped utilities and named events.
class FrameworkTest : public Testing::EngineTest {
protected:
    void Compose(const std::string& over = {}) {
        RegisterFrameworkTypes(types());
        Testing::ComposeFromContext({"GameModuleUtils", "ZEventsInstaller"}, over);
    }
};

}  // namespace Zavrolen
