#pragma once

#include <optional>

#include "pilot/session.h"

namespace Pilot {

/// How the player last learnt where Vesk was.
NAMED_ENUM(Sense, sight, hearing, glow);

/// Where Vesk was, as the player saw or heard him.
struct Trace {
    Vec3 place{0};
    double when = 0;
    Sense sense = Sense::sight;
};

/// What nobody sees through: not the hand's item, the child's body, his own colliders or volumes.
LayerMask OpaqueLayers();

// Each of these is one frame's impression, from the camera and the sounds that play; none reads his mind.

/// The point of him nearest the middle of the view, if the camera shows him with nothing in between.
std::optional<Vec3> SightOfVesk();
/// The loudest of his voices or footsteps within earshot of the player.
struct Heard {
    Vec3 from{0};
    bool snore = false;
};
std::optional<Heard> SoundOfVesk();
/// The brightest place in view that his lantern lights, seen or not: his glow round a corner.
std::optional<Vec3> GlowOfLantern();
/// The music that tells a player that he is after them.
bool ChaseMusicPlays();

/// What his lantern looks like, which shows his mood: red while he gives chase, dim while he is out of action.
struct LanternLook {
    bool chasing = false;
    bool resting = false;
};
std::optional<LanternLook> LookOfLantern();

/// What the player remembers of Vesk from what it has seen and heard, as a person would.
class Perception {
public:
    /// Looks and listens for one frame. A new map is a fresh start.
    void Notice();

    /// The latest trace of him in this map.
    const std::optional<Trace>& last() const { return last_; }
    /// He is in view right now, so he could see the player too if he looked.
    bool inView() const { return inView_; }
    /// He was last seen giving chase, or the chase music says so.
    bool chasing() const;
    /// He was seen asleep or knocked out, and nothing has been heard of him since.
    bool resting() const;
    /// Seconds since the last trace; very long without one.
    double age() const;

private:
    void Remember(Vec3 place, Sense sense);
    void Reset(const void* map);

    const void* map_ = nullptr;
    std::optional<Trace> last_;
    bool inView_ = false;
    bool chaseMusic_ = false;
    double redSeenAt_ = -1e9;
    std::optional<double> restingSeenAt_;
    double nextGlance_ = 0;
};

}  // namespace Pilot
