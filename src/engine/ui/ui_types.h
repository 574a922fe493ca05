/*
 * Declares the call that makes the interface's components known to a registry.
 */
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& types);

}  // namespace Engine
