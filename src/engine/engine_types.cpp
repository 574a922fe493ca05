#include "engine/engine_types.h"

#include "engine/scene/type_registry.h"

namespace Engine {

void RegisterEngineTypes([[maybe_unused]] TypeRegistry& types) {
}

}  // namespace Engine
