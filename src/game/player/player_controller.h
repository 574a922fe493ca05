#pragma once

#include "engine/physics/character_controller.h"
#include "engine/physics/contacts.h"
#include "game/game.h"

namespace Engine {
class VehicleController;
}

namespace Game {

class HiddingPlaceBehaviour;
class PuzleItemBehaviour;
class WayPointsZoneBehaviour;

/// The body's collider. It ends below the eyes, so a head that only rays see is switched on and off with it.
class PlayerCollider : public CharacterController {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<Collider> head_;
};

/// The child's body: it walks, crouches, climbs, carries one item, hides, and notices when it is chased.
class PlayerController : public Component, public CharacterListener, public TriggerListener {
public:
    static inline Ref<PlayerController> instance;

    void Describe(Fields& fields) override;

    void InitializeOnStartGame();
    void InitializeOnStartScene();
    /// The map is being left.
    void OnFinalize();
    /// Teleports the body to a point, lifted out of the ground if the point lies on it.
    void PlaceAt(Vec3 point);
    /// Where the body came into this map.
    Vec3 arrivalPoint() const { return arrivalPoint_; }
    /// From the feet up to the eyes, in metres.
    float EyeHeight(bool standing) const;

    void PlayerMove();
    void UpdateStandUp(bool set);
    void SwitchStandUp();
    bool CanStandup() const;
    void StopCar();
    void PlayStepSoundBySurface(float speed);

    bool IsCarrying(PuzleItemName name) const;
    void TakeItem(PuzleItemBehaviour& item);
    void SetPuzleItemNameInHand(PuzleItemName name);
    /// Throws the carried item towards what the player looks at.
    void DropItem();
    void OnUseCurrentItem();
    void Shoot();

    bool EnemieInFOV() const;
    void OnFinishChasing();
    void OnStopChasingMusic();

    void OnEnterHiddingPlace(HiddingPlaceBehaviour& place);
    void OnExitHiddingPlace(HiddingPlaceBehaviour& place);
    void OnEnterNewZone(WayPointsZoneBehaviour& zone);

    /// The look rig, and the camera inside it.
    Ref<Transform> mainCam;
    Ref<Transform> childCam;
    Ref<CharacterController> controller;
    /// The layers that can keep the player from standing up.
    LayerMask techo;
    Ref<Transform> eyes;
    Ref<Transform> feetPosition;
    Ref<Transform> carryingItemPosition;
    Ref<HiddingPlaceBehaviour> currentHiddingPlace;
    Ref<PuzleItemBehaviour> currentItem;

    bool canMove = false;
    bool mobileInput = true;
    bool standup = true;
    bool onLadder = false;
    bool onCar = false;
    bool jumping = false;
    bool isHidden = false;
    bool carryingItem = false;
    bool knowFollowedByEnemie = false;

    float movementSpeed = 2.8f;
    /// Metres a second: the fall does not accelerate.
    float gravity_factor = 9.8f;
    std::string lastSurfaceTag;

    // In the body's own, scaled, space.
    float height_standup = 1.2f;
    float height_crawl = 0.4f;
    float height_eyes_standup = 1.1f;
    float height_eyes_crawl = 0.5f;
    float height_feet_standup = -0.6f;
    float height_feet_crawl = -0.15f;
    /// From the body's origin up to the standing eyes, in metres.
    float distanceBetweenEyesAndFeet = 0;

    Curve velocityByJoystickVertical;
    Curve velocityByJoystickHorizontal;
    Curve forceByDistance;
    float joystickMaxForce = 100;

    float lastPersecutionTime = 0;
    Ref<WayPointsZoneBehaviour> currentZone;
    Ref<VehicleController> car;
    PuzleItemName travellingWithItemName = PuzleItemName::NONE;
    float secondsWithoutKnowingEnemieChasing = 0;
    float pushItemsFactor = 0.1f;
    float pushVeskFactor = 3;

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnCharacterHit(const CharacterHit& hit) override;
    void OnTriggerEnter(Collider& other) override;

    Vec2 MoveInput() const;
    void EaseCameraToEyes();

    void Hold(PuzleItemBehaviour& item);
    Routine ItemToHandRoutine();
    void OnItemArriveToHand();
    void Release(PuzleItemBehaviour& item);
    void EmptyHand();
    void PackItemForTravel();

    void CheckEnemieChasing();
    void OnStartChasing();
    Routine UpdateEnemieChasingState();
    void ForgetChase();

    RoutineHandle glide_;
    RoutineHandle chaseWatch_;
    Vec3 arrivalPoint_{0};
};

/// Puts an item into the player's hand for as long as it exists, so that a rewarded video can stand in for the item.
/// The hand and its buttons end as they were.
class ItemLoan {
public:
    explicit ItemLoan(PuzleItemName name);
    ItemLoan(const ItemLoan&) = delete;
    ItemLoan& operator=(const ItemLoan&) = delete;
    ~ItemLoan();

    /// Tells the level controller, as picking the item up would.
    void ReportTaken() const;

private:
    Ref<PuzleItemBehaviour> lent_;
    Ref<PuzleItemBehaviour> previous_;
};

/// Whether there is a player, with this item in the hand.
bool PlayerCarries(PuzleItemName name);

}  // namespace Game
