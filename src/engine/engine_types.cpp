#include "engine/engine_types.h"

#include "engine/localization/localization.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/physics.h"
#include "engine/scene/type_registry.h"

namespace Engine {

void RegisterEngineTypes(TypeRegistry& types) {
    RegisterPhysicsTypes(types);
    RegisterNavigationTypes(types);
    RegisterLocalizationTypes(types);
}

}  // namespace Engine
