/*
 * Declares the one call that registers the engine's types.
 */
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& types);

}  // namespace Engine
