#pragma once

#include "game/player/presence_volume.h"

namespace Game {

/// The volume in front of a ladder. Its forward points at the rungs.
class LadderTriggerBehaviour : public PresenceVolume {
public:
    LadderTriggerBehaviour() : PresenceVolume("Player") {}

private:
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnRemain() override;
    void OnDepart() override;
};

}  // namespace Game
