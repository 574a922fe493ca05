/*
 * Declares the call that adds the block types to a registry.
 */
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterBlockTypes(TypeRegistry& types);

}  // namespace Engine
