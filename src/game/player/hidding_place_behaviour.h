#pragma once

#include "game/player/presence_volume.h"

namespace Game {

/// The volume from which the player can hide somewhere.
class HiddingPlaceBehaviour : public PresenceVolume {
public:
    HiddingPlaceBehaviour() : PresenceVolume("Player") {}
    void Describe(Fields& fields) override;

    void OnHide();
    void OnExitHide();

    bool isHiddenHere = false;
    /// Where the camera sits meanwhile.
    Ref<Transform> camPosition;
    /// Where the player steps out, and where the enemy goes when he saw the player hide.
    Ref<Transform> enemiePositionToDiscover;

private:
    void OnTriggerStay(Collider& other) override;
    void OnRemain() override;
    void OnDepart() override;
};

}  // namespace Game
