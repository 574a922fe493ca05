#pragma once

#include <map>

#include "engine/animation/animation_clip.h"
#include "engine/animation/track.h"
#include "engine/scene/component.h"

namespace Engine {

/// A map from seconds to values, checked to be in order and within the length.
std::vector<std::pair<float, Data>> ReadTimed(const Data& map, float length);

/// Offers an event to the listeners on an object.
void SendAnimationEvent(SceneObject& object, std::string_view name);

/// Calls back for each event that a clip passes between two unwrapped times, forwards or backwards.
void ForEachEvent(const AnimationClip& clip, float from, float to, bool includeFrom,
                  const std::function<void(const Cue&)>& send);

/// A number of one of an object's components that tracks can set: a camera's angle, a lamp's brightness, an opacity.
struct AnimatedProperty {
    /// Empty when the object has no component with that property.
    static AnimatedProperty Find(SceneObject& object, Track::Channel channel);

    float rest = 0;
    std::function<void(float)> set;
};

/// The objects that some clips move. What one of the clips moves and another leaves out goes back to how it was bound.
class Rig {
public:
    static constexpr int propertyCount = Track::channelCount - Track::Fov;

    struct Pose {
        Vec3 position{0};
        Quat rotation = noRotation;
        Vec3 scale{1};
        bool active = true;
        std::array<float, propertyCount> properties{};
    };
    using Poses = std::vector<Pose>;

    /// The tracks name objects as references do, seen from `from`.
    void Bind(const AnimationClip& clip, SceneObject& from);

    /// Starts a new pose.
    void Sample(const AnimationClip& clip, float time);
    /// Starts a new pose from the one that Freeze has kept.
    void SampleFrozen() { pose_ = frozen_; }
    void Freeze() { frozen_ = pose_; }
    /// Takes the pose that share of the way to another.
    void Blend(const AnimationClip& clip, float time, float share);
    void Show() const;

private:
    struct Joint {
        Ref<SceneObject> object;
        Ref<Transform> lookAt;
        Vec3 restAngles{0};
        bool moves = false, turns = false, scales = false, switches = false;
        std::array<std::function<void(float)>, propertyCount> setters;
    };

    void SampleInto(Poses& poses, const AnimationClip& clip, float time) const;

    std::vector<Joint> joints_;
    std::map<const AnimationClip*, std::vector<std::size_t>> jointOfTrack_;
    Poses rest_, pose_, other_, frozen_;
};

/// Advances the timelines, animators and clip players that are live.
class AnimationSystem : public Object {
public:
    AnimationSystem();

    template <class Player>
    static void Add(Player& player) {
        auto& list = std::get<std::vector<Ref<Player>>>(Get().players_);
        if (std::ranges::find(list, Ref<Player>(player)) == list.end()) list.emplace_back(player);
    }

private:
    static AnimationSystem& Get();
    template <class Player>
    void Advance();

    std::tuple<std::vector<Ref<class TimelinePlayer>>, std::vector<Ref<class Animator>>,
               std::vector<Ref<class ClipPlayer>>>
        players_;
};

}  // namespace Engine
