#pragma once

#include "engine/scene/scene_object.h"

namespace Engine {

/// The objects that a path names among `level` and below it. Each name takes the shallowest objects that have it.
std::vector<SceneObject*> FindByPath(std::vector<SceneObject*> level, std::string_view path,
                                     Search search = Search::All);

}  // namespace Engine
