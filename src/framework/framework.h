/*
 * Declares the framework's type registration and opens the Engine namespace to Zavrolen.
 */
#pragma once

#include "engine/scene/component.h"

namespace Engine {
class TypeRegistry;
}

namespace Zavrolen {

using namespace Engine;

void RegisterFrameworkTypes(TypeRegistry& types);

}  // namespace Zavrolen
