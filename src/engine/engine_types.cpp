#include "engine/engine_types.h"

#include "engine/localization/localization.h"
#include "engine/physics/physics.h"
#include "engine/scene/type_registry.h"

namespace Engine {

void RegisterEngineTypes(TypeRegistry& types) {
    RegisterPhysicsTypes(types);
    RegisterLocalizationTypes(types);
}

}  // namespace Engine
