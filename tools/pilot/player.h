#pragma once

#include "pilot/hands.h"
#include "pilot/perception.h"
#include "pilot/survey.h"

namespace Game {
class HiddingPlaceBehaviour;
}

namespace Pilot {

/// Vesk has got the player, in the middle of whatever the pilot was doing.
class Caught : public Stuck {
public:
    Caught() : Stuck("caught by Vesk") {}
};

/// What the player makes of Vesk at a moment, when it reckons with him at all.
struct Glimpse {
    Vec3 feet{0};
    bool chasing = false;
    /// There is a clear line between him and the player.
    bool seesPlayer = false;
    /// Seconds since the player last saw or heard him.
    double age = 0;
    /// Where he is going; only the pilot that reads the world knows that.
    std::optional<Vec3> heading;
};

/// A place where something may lie: in a holder, which may be in a drawer or locker, or else in the world.
struct Spot {
    Ref<Transform> holder;
    /// In the holder's space, where there is one.
    Vec3 place{0};
    Vec3 Where() const;
};

/// Every place in this map where the item can start, as a player who has played before knows them.
std::vector<Spot> StartSpots(PuzleItemName item);

/// Plays as a person would, with its hands. Each action steps the game until it is done, sits out cut-scenes and
/// advertisements on the way, and throws Stuck or Caught when it cannot finish.
class Player {
public:
    explicit Player(Session& session) : session(session), hands(session) {}

    Session& session;
    Hands hands;
    /// Presses the skip button of a cut-scene, instead of watching and photographing it.
    bool skipsCutScenes = false;
    /// Keeps an eye on Vesk: leaves whatever it is doing to keep away from him while he hunts the player, and waits
    /// for him to leave the far side of a window or fence before climbing over.
    bool wary = true;
    /// Perceives Vesk only as a player does, by what the camera shows and what is heard, and keeps away from where it
    /// last saw or heard him; otherwise it reads where he is and what he is up to from the world.
    bool fair = false;

    /// Until the player is in a map and has the controls.
    void AwaitControl();
    /// One frame of play.
    void Step();
    void Wait(float seconds);
    /// Only time in which the player has the controls counts.
    bool Passes(const std::function<bool()>& condition, float limitSeconds);
    void Until(std::string_view what, const std::function<bool()>& condition, float limitSeconds = 10);

    void LookAt(Vec3 point);
    /// Does nothing where there is no room to stand up.
    void Crouch(bool crouched);
    /// Opens doors, crawls, climbs and jumps fences on the way.
    void WalkTo(Vec3 goal, const std::function<bool()>& nearEnough = {});

    /// Goes to where the object is within reach and looks at it, opening the drawer or locker that it lies in.
    void Approach(InteractableItem& target);
    void Use(InteractableItem& target);
    /// Uses it and keeps looking until the loader is full.
    void UseAndHold(InteractableItem& target);
    void Hide(const SceneObject& hidingPlace);
    void Unhide();

    /// Looks at each of the places where the thing may be, the nearest first, until it is in view; opens the drawer
    /// or locker that one lies in.
    void SearchFor(const SceneObject& thing, std::vector<Spot> spots, std::string_view what);
    /// Looks about a ring of places round a point, until the thing is in view.
    void SearchAround(const SceneObject& thing, Vec3 middle);
    /// Picks up an item of this map; the fair pilot first looks for it wherever it may be, unless it knows where.
    void Take(PuzleItemName item);
    void PutDown();
    void ThrowAt(Vec3 point);
    void ShootAt(Vec3 point);
    /// Leaves the carried item in the van.
    void Stow();

    /// Chooses the map in the van, and waits for the arrival unless that is the ending.
    void Travel(GameScene destination);
    /// Travels to wherever the item is and takes it.
    void Fetch(PuzleItemName item);

    /// In the kart: drives at full speed through a point, again and again until that has had its effect.
    void Ram(Vec3 point, const std::function<bool()>& done);

private:
    /// Turns a frame's worth towards a direction; gives the degrees that were left to turn.
    float TurnTowards(Vec3 direction);
    void Settle();
    /// False when the way has to be planned again.
    bool Follow(const NavPath& path, const std::function<bool()>& nearEnough);
    bool OpenDoorAhead(Vec3 towards);
    void Climb(Vec3 to);
    void Dodge();
    bool TryStances(InteractableItem& target, bool byCrossings);
    bool OpenUpFor(const InteractableItem& target);
    void ShakeOffVesk();
    bool SitOut();
    void Watch();
    void Evade();
    void LookBeforeCrossing(const InteractableItem& crossing);
    void Search(PuzleItemName item);
    /// False when it found no place from which to look.
    bool LookOver(const Spot& spot, const std::function<bool()>& seen);
    /// Hides there until the coast seems clear; false when it could not get in.
    bool SitTight(const HiddingPlaceBehaviour& place, Vec3 lastNoticed);
    /// Vesk as far as the player can tell, or nothing while it need not reckon with him.
    std::optional<Glimpse> Glance() const;

    Perception perception_;
    int dodges_ = 0;
    bool evading_ = false;
    /// Counts the times that the pilot had to leave what it was doing.
    int evasions_ = 0;
    /// Time spent keeping away from him, which does not count against the errand that it interrupted.
    double evadedSeconds_ = 0;
};

}  // namespace Pilot
