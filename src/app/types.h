#pragma once

namespace Engine {
class TypeRegistry;
}

namespace App {

/// Every component and resource type that the game's content may name.
void RegisterAllTypes(Engine::TypeRegistry& types);

}  // namespace App
