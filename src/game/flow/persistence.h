#pragma once

#include "game/game.h"

namespace Game {

/// Keeps a component across scene loads together with its topmost ancestor, so that a widget stays on its canvas.
inline void KeepAcrossScenes(const Component& component) {
    SceneObject* root = &component.object();
    while (root->parent()) root = root->parent();
    root->Persist();
}

}  // namespace Game
