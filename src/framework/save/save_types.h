/*
 * Declares the single call that adds the save components to a registry.
 */
#pragma once

#include "framework/framework.h"

namespace Zavrolen::Data::Local {

void RegisterSaveTypes(TypeRegistry& types);

}  // namespace Zavrolen::Data::Local
