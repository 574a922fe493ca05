#pragma once

#include "engine/physics/rigid_body.h"
#include "game/world/container_behaviour.h"

namespace Game {

/// Lets every rigid body on and below the object fall.
inline void LetFall(const SceneObject& pieces) {
    for (const auto& body : pieces.GetAllBelow<RigidBody>(Search::All)) body->SetKinematic(false);
}

/// Opens a container whatever its lock. In a replay it makes no sound.
inline void SpringOpen(ContainerBehaviour& container, bool replay) {
    const SoundName sound = container.openSoundClip;
    if (replay) container.openSoundClip = {};
    container.state = ContainerState::CLOSED;
    container.Interact();
    container.openSoundClip = sound;
}

}  // namespace Game
