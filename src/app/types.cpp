#include "app/types.h"

#include "engine/engine_types.h"

namespace App {

void RegisterAllTypes(Engine::TypeRegistry& types) {
    Engine::RegisterEngineTypes(types);
}

}  // namespace App
