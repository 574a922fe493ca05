#pragma once

#include "engine/core/data.h"

namespace Engine {

/// The data with `$name`, `${name}` and `=arithmetic` worked out from a map of parameters (docs/content.md).
Data SubstituteParameters(const Data& data, const Data& parameters);

}  // namespace Engine
