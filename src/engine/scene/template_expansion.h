#pragma once

#include "engine/core/resources.h"

namespace Engine {

inline constexpr ResourceFolder templateFolder{"templates"};

/// Works templates, parameters, overrides, copies and rows out into plain object definitions, which hold only an
/// object's own keys, its components and its children.
std::vector<Data> ExpandObjects(const Data& list);

}  // namespace Engine
