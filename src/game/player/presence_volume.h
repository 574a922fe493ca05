#pragma once

#include "engine/physics/contacts.h"
#include "game/game.h"

namespace Game {

/// A trigger volume that knows whether the collider with its tag is inside. Hiding and traversals switch the player's
/// collider off and on again, perhaps elsewhere, so entries and exits do not pair up; this goes by where it last was.
class PresenceVolume : public Component, public TriggerListener {
protected:
    explicit PresenceVolume(std::string_view tag) : tag_(tag) {}

    virtual void OnArrive() {}
    /// In every physics step while it is inside and switched on.
    virtual void OnRemain() {}
    virtual void OnDepart() {}

    void OnTriggerStay(Collider& other) override;

private:
    void OnUpdate() override;

    std::string_view tag_;
    Ref<Collider> visitor_;
    bool occupied_ = false;
    double lastSeen_ = 0;
};

}  // namespace Game
