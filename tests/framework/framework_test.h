#pragma once

#include "engine/core/content.h"
#include "framework/framework.h"
#include "support/engine_test.h"

namespace Zavrolen {

class FrameworkTest : public Testing::EngineTest {
protected:
    /// Builds the container with the shipped utilities and these further installers, one a line.
    void Compose(const std::string& installers = {}) {
        RegisterFrameworkTypes(types());
        const Engine::Data& shipped = Content::Read("templates/context.yaml");
        const Engine::Data base = shipped.WithEntries(
            {{"GameModuleUtils", shipped["GameModuleUtils"]}, {"ZEventsInstaller", shipped["ZEventsInstaller"]}});
        container().Build(ObjectTemplate(base.MergedWith(Engine::Data::Parse("name: Context\n" + installers))));
    }
};

}  // namespace Zavrolen
