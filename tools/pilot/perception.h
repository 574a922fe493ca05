#pragma once

#include <map>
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
/// How far the picture shows anything: the night's limit, or the fog's end in a mode that has fog.
float SightDistance();
/// What the picture hides that has no collider: leaves, needles and crowns. A map's plants are gathered once.
bool FoliageHides(Vec3 from, Vec3 to);
/// For a map whose plants were planted after it started, as a test's.
void GatherFoliageAfresh();
/// The thing is in the camera's view, near enough and large enough to make out, with nothing drawn in front of it.
bool InPlainView(const SceneObject& thing);

/// The loudest of his voices or footsteps within earshot of the player, as the ears take it: which side and how loud,
/// never from where.
struct Heard {
    /// The flat direction that it comes from, as a compass yaw in degrees, to within half of earBearingDegrees.
    float bearing = 0;
    /// The share of full volume that reaches the ear, to within earLoudnessSteps.
    float loudness = 0;
    /// A footstep rather than his voice, which sounds quieter at the same distance.
    bool step = false;
    bool snore = false;
};
inline constexpr float earBearingDegrees = 30;
std::optional<Heard> SoundOfVesk();
/// Where a player would guess the sound was made, on the ground: along its bearing, as far as its loudness suggests.
Vec3 GuessSource(const Heard& heard, Vec3 ear);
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

    /// Where the player last saw the item, or held it, in whichever map that was.
    struct Sighting {
        GameScene map = GameScene::MENU;
        Vec3 place{0};
        double when = 0;
        /// Last seen in the hand: where it went when it was dropped is not known.
        bool carried = false;
    };
    std::optional<Sighting> Sighted(PuzleItemName item) const;
    /// It is in view right now, or in the hand.
    bool InSight(PuzleItemName item) const;

private:
    void Remember(Vec3 place, Sense sense);
    void Reset(const void* map);
    void NoticeItems();

    const void* map_ = nullptr;
    std::optional<Trace> last_;
    bool inView_ = false;
    bool chaseMusic_ = false;
    double redSeenAt_ = -1e9;
    std::optional<double> restingSeenAt_;
    double nextGlance_ = 0;
    /// Kept from map to map, as a player remembers where things were left.
    std::map<PuzleItemName, Sighting> sightings_;
};

}  // namespace Pilot
