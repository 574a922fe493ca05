#pragma once

#include "engine/core/runtime.h"

namespace Zavrolen::Data {

/// Flags that outlast every scene, but are never stored.
struct PersistentSettings : Engine::Object {
    static PersistentSettings& Get() { return Engine::Runtime::Get<PersistentSettings>(); }

    bool AdsInitialized = false;
};

}  // namespace Zavrolen::Data
