/*
 * Declares the single entry point for registering the cloud component types.
 */
#pragma once

#include "framework/framework.h"

namespace Zavrolen::Data::Cloud {

void RegisterCloudTypes(TypeRegistry& types);

}  // namespace Zavrolen::Data::Cloud
