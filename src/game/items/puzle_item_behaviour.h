#pragma once

#include "engine/audio/audio.h"
#include "engine/physics/contacts.h"
#include "game/items/item_catalogue.h"
#include "game/world/interactable_item.h"

namespace Game {

class ItemHolderBehaviour;

/// An item that the player can take, throw, load into the van and use on a puzzle.
class PuzleItemBehaviour : public LabelledItem, public CollisionListener {
public:
    void Describe(Fields& fields) override;

    std::string localizedName() const override;
    Sprite iconSprite() const override;
    void Interact() override;
    void Initialize() override;

    virtual void OnTakeItem();
    virtual void OnAddToVan();
    virtual void OnRemoveFromVan();
    virtual void OnDropItem();
    virtual void OnUse();

    /// Shows it at a pose: in the holder's space if there is one, else in the world's.
    void SetLocation(const PuzleItemLocationData& pose, ItemHolderBehaviour* holder);
    void OnGamePlaySceneClosed();
    void SetKinematic(bool kinematic);
    /// Puts it back where it was last taken, for an item that has gone where the player cannot follow.
    void Recover();
    /// Where Recover puts it.
    Vec3 ReturnPlace() const;
    /// There is no ground anywhere below it.
    bool IsFallingAway() const;
    /// It was let go of or set moving, and has not yet come to rest where a hand can take it.
    bool IsSettling() const { return settling_ && !judgedHere_; }

    /// Gives it its carrying pose, or takes its present pose as that.
    void SetOnPosition();
    void SavePosition();

    PuzleItemName itemName = PuzleItemName::NONE;
    Ref<ItemHolderBehaviour> currentHolder;
    bool playerOwned = false;
    PuzleItemData* data = nullptr;
    Vec3 carryingRotationOffset{0};
    Vec3 carryingPositionOffset{0};
    Sprite icon;
    float noiseDistance = 5;
    Ref<SceneObject> brillo;
    SoundName collisionSound;
    float minSpeedForPlayCollisionSound = 0.5f;
    float forceMultiplier = 1;
    bool hasBrilloEnabledByDefault = true;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void ShowShine(bool shown);
    /// Once it has come to rest after it was let go or set moving, sends it back if no hand could take it again.
    void WatchForRest();

    PuzleItemLocationData startPose_;
    bool settling_ = false;
    Vec3 restingAt_{0};
    float stillSeconds_ = 0;
    /// Found in reach where it lies now.
    bool judgedHere_ = false;
    /// Sent back, and not yet come to rest there: where it was taken may itself be out of reach by now.
    bool justSentBack_ = false;
};

/// The petrol can.
class CombustibleBehaviour : public PuzleItemBehaviour {
public:
    void Initialize() override;
    void FillCombustible() { lleno = true; }

    bool lleno = false;
};

/// A volume that the player cannot get to, such as a roof or the far side of a gate. It sends back what is thrown in.
class OutOfReachVolume : public Component, public TriggerListener {
public:
    void Describe(Fields& fields) override {
        fields("until", until);
        fields("room", room);
    }

    /// The puzzle that opens the place, if any does.
    PuzleName until = PuzleName::NONE;
    /// It fills a room that locks again behind whoever leaves it: while the player is in there, nothing is sent back.
    bool room = false;

private:
    void OnTriggerStay(Collider& other) override;
    bool Holds(Vec3 point) const;
};

/// Whatever gets below this height has fallen out of the map.
inline constexpr float lowestHeight = -20;

}  // namespace Game
