/*
 * Declares the one call that registers the animation types.
 */
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterAnimationTypes(TypeRegistry& types);

}  // namespace Engine
