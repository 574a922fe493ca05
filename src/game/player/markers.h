#pragma once

#include "engine/physics/contacts.h"
#include "game/game.h"

namespace Game {

/// Marks the ground below the bedroom window: touching it ends the tutorial's climb.
class ReachFloorTrigger : public Component {};

/// Marks a loose body that characters shove aside.
class PushableBehaviour : public Component, public CollisionListener {
private:
    void OnCollisionEnter(const Collision& collision) override { Log::Info("impulse:{}", collision.impulse); }
};

}  // namespace Game
