/*
 * Declares the call that adds the enemy's types to a registry.
 */
#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Game {

void RegisterEnemyTypes(Engine::TypeRegistry& types);

}  // namespace Game
