/*
 * Declares the registration call; the forward declaration spares callers the registry's header.
 */
#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Game {

void RegisterGameTypes(Engine::TypeRegistry& types);

}
