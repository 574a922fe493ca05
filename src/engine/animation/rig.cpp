/*
 * Turns clips into poses and puts them on scene objects, and drives the players frame by frame.
 * Rig::Bind resolves each track to a joint and records its rest pose, so it must come before
 * sampling. Sample, Blend and the frozen pose work on plain pose data, and the scene changes when
 * Show writes the result. The system at the end advances the players that have added themselves,
 * and these send their events through the functions here.
 */
#include "engine/animation/rig.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/animation/timeline_player.h"
#include "engine/core/runtime.h"

namespace Engine {
namespace {

// The property channels run on from Fov, in the same order as the arrays of properties and
// setters.
Track::Channel PropertyChannel(int index) {
    return static_cast<Track::Channel>(Track::Fov + index);
}

/// The way along the ground that a track is going. Where it stands still: the way it last went, or first will.
Vec3 TravelDirection(const Track& track, float time, float length) {
    constexpr float window = 0.15f;
    const auto around = [&](float moment) {
        return Normalized(
            Flat(track.Sample(Track::X, moment + window, Vec3(0)) - track.Sample(Track::X, moment - window, Vec3(0))));
    };
    // Looks back in time first, then ahead, in steps of the window, until the track moves along
    // the ground.
    for (const float step : {-window, window}) {
        for (float moment = time; moment >= 0 && moment <= length; moment += step) {
            if (const Vec3 direction = around(moment); direction != Vec3(0)) return direction;
        }
    }
    return Axis::forward;
}

}  // namespace

void SendAnimationEvent(SceneObject& object, std::string_view name) {
    bool known = false;
    // Does not stop at the first listener that knows the name; all of them are offered the event.
    for (const auto& listener : object.GetAll<IAnimationEventListener>()) known |= listener->OnAnimationEvent(name);
    if (!known) Log::Write(Log::Level::Error, fmt::format("Nothing takes the animation event '{}'", name), &object);
}

// The end is included and the start just on request. A caller that goes on from its last end thus
// sends an event on the border once.
void ForEachEvent(const AnimationClip& clip, float from, float to, bool includeFrom,
                  const std::function<void(const Cue&)>& send) {
    const auto [low, high] = std::minmax(from, to);
    // A round is one pass of the loop. In a loop of 2 seconds, going from 1.9 to 2.6 covers rounds
    // 0 and 1, so an event at 0.5 is found at 2.5.
    const int firstRound = clip.loop ? static_cast<int>(std::floor(low / clip.length)) : 0;
    const int lastRound = clip.loop ? static_cast<int>(std::floor(high / clip.length)) : 0;
    for (int round = firstRound; round <= lastRound; ++round) {
        for (const Cue& event : clip.events) {
            const float time = event.time + static_cast<float>(round) * clip.length;
            if (time >= low && time <= high && (includeFrom || time != from)) send(event);
        }
    }
}

void Rig::Bind(const AnimationClip& clip, SceneObject& from) {
    if (jointOfTrack_.contains(&clip)) return;
    std::vector<std::size_t> indices;
    for (const auto& track : clip.tracks) {
        SceneObject& object = ResolveReference(track->target, from);
        const Transform& transform = object.transform();
        const auto known = std::ranges::find(joints_, Ref<SceneObject>(object), &Joint::object);
        // Tracks and clips that move the same object share one joint, whose rest pose is taken
        // when it is first met. For a new object the distance to the end is the index that
        // push_back is about to give it.
        const std::size_t index = indices.emplace_back(known - joints_.begin());
        if (known == joints_.end()) {
            joints_.push_back({.object = object, .restAngles = transform.localEuler()});
            rest_.push_back(
                {transform.localPosition(), transform.localRotation(), transform.localScale(), object.activeSelf()});
        }

        Joint& joint = joints_[index];
        if (!track->lookAt.IsNull()) joint.lookAt = ResolveReference(track->lookAt, from).transform();
        // The flags add up over all bound clips. Show leaves alone whatever no clip animates, so
        // other code can move it.
        joint.moves |= track->Has(Track::X, 3) || track->Has(Track::OffsetX, 3);
        joint.turns |= track->Has(Track::Pitch, 3) || track->Has(Track::LookX, 3) || track->faceTravel;
        joint.scales |= track->Has(Track::ScaleX, 3);
        joint.switches |= track->Has(Track::Active);
        for (int i = 0; i < propertyCount; ++i) {
            if (!track->Has(PropertyChannel(i)) || joint.setters[i]) continue;
            const AnimatedProperty property = AnimatedProperty::Find(object, PropertyChannel(i));
            if (!property.set) {
                track->target.Fail("expected a Camera for fov, a Lamp for intensity or a CanvasGroup for alpha");
            }
            joint.setters[i] = property.set;
            rest_[index].properties[i] = property.rest;
        }
    }
    // Noted after all tracks are through, so a bind that failed halfway is not taken for done.
    jointOfTrack_[&clip] = std::move(indices);
    // Gives these poses an entry for each new joint. It also drops the current and the frozen
    // pose, so bind before playing.
    pose_ = frozen_ = rest_;
}

void Rig::SampleInto(Poses& poses, const AnimationClip& clip, float time) const {
    // Starts from rest, which is how a part that this clip leaves out goes back.
    poses = rest_;
    if (!clip.loop) time = glm::clamp(time, 0.0f, clip.length);
    // Runs parallel to the clip's tracks: entry i is the joint of track i. Throws for a clip that
    // was not bound.
    const std::vector<std::size_t>& indices = jointOfTrack_.at(&clip);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const Track& track = *clip.tracks[i];
        Pose& pose = poses[indices[i]];
        // Keyed positions replace the rest position, while offsets are added to whichever applies.
        pose.position = track.Sample(Track::X, time, pose.position) + track.Sample(Track::OffsetX, time, Vec3(0));
        pose.scale = track.Sample(Track::ScaleX, time, pose.scale);
        pose.active = track.Sample(Track::Active, time, pose.active ? 1.0f : 0.0f) > 0;
        for (int p = 0; p < propertyCount; ++p) {
            pose.properties[p] = track.Sample(PropertyChannel(p), time, pose.properties[p]);
        }

        if (track.faceTravel || track.Has(Track::LookX, 3)) {
            // The search for a direction stays between 0 and the length, so a looping time is
            // wrapped for it. Looking at a point needs the position sampled above.
            const Vec3 facing =
                track.faceTravel ? TravelDirection(track, clip.loop ? glm::mod(time, clip.length) : time, clip.length)
                                 : track.Sample(Track::LookX, time, Vec3(0)) - pose.position;
            // The angles turn it further from the facing, so they default to 0 here, not to the
            // rest angles as below.
            pose.rotation = LookRotation(facing) * FromEuler(track.Sample(Track::Pitch, time, Vec3(0)));
        } else if (track.Has(Track::Pitch, 3)) {
            pose.rotation = FromEuler(track.Sample(Track::Pitch, time, joints_[indices[i]].restAngles));
        }
    }
}

void Rig::Sample(const AnimationClip& clip, float time) {
    SampleInto(pose_, clip, time);
}

// Expects a pose in pose_ from Sample or SampleFrozen. All joints are mixed, so one that this clip
// does not move drifts back to rest.
void Rig::Blend(const AnimationClip& clip, float time, float share) {
    SampleInto(other_, clip, time);
    for (std::size_t i = 0; i < pose_.size(); ++i) {
        Pose& pose = pose_[i];
        const Pose& to = other_[i];
        pose.position = glm::mix(pose.position, to.position, share);
        pose.rotation = Lerp(pose.rotation, to.rotation, share);
        pose.scale = glm::mix(pose.scale, to.scale, share);
        // On and off cannot be mixed, so it switches halfway.
        if (share >= 0.5f) pose.active = to.active;
        for (int p = 0; p < propertyCount; ++p)
            pose.properties[p] = glm::mix(pose.properties[p], to.properties[p], share);
    }
}

void Rig::Show() const {
    for (std::size_t i = 0; i < joints_.size(); ++i) {
        const Joint& joint = joints_[i];
        const Pose& pose = pose_[i];
        // The object may have been destroyed since it was bound.
        if (!joint.object) continue;
        Transform& transform = joint.object->transform();
        // Writes a transform just where it differs.
        if (joint.moves && transform.localPosition() != pose.position) transform.SetLocalPosition(pose.position);
        if (joint.turns && transform.localRotation() != pose.rotation) transform.SetLocalRotation(pose.rotation);
        if (joint.scales && transform.localScale() != pose.scale) transform.SetLocalScale(pose.scale);
        for (int p = 0; p < propertyCount; ++p) {
            if (joint.setters[p]) joint.setters[p](pose.properties[p]);
        }
        // After the rest of the joint, so an object that appears is already in place.
        if (joint.switches && joint.object->activeSelf() != pose.active) joint.object->SetActive(pose.active);
    }
    // Last, so that what they look at has moved already.
    for (const Joint& joint : joints_) {
        if (joint.object && joint.lookAt) joint.object->transform().LookAt(joint.lookAt->position());
    }
}

// Within the animators' phase, the clip players come after the animators.
AnimationSystem::AnimationSystem() {
    Runtime::On(Phase::Timelines, this, [this] { Advance<TimelinePlayer>(); });
    Runtime::On(Phase::Animators, this, [this] {
        Advance<Animator>();
        Advance<ClipPlayer>();
    });
}

AnimationSystem& AnimationSystem::Get() {
    return Runtime::Get<AnimationSystem>();
}

template <class Player>
void AnimationSystem::Advance() {
    auto& list = std::get<std::vector<Ref<Player>>>(players_);
    // A player that is not live is dropped here; animators and clip players add themselves again
    // in OnEnable.
    std::erase_if(list, [](const Ref<Player>& player) { return !player || !player->live(); });
    // By index, because a player may activate others.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Fetched as a plain pointer, since the list may grow and move its entries during the
        // call. Liveness is tested again because an earlier player may have switched this one off.
        Player* player = list[i].get();
        if (player && player->live()) Log::Guarded(*player, [player] { player->Advance(Time::Delta()); });
    }
}

}  // namespace Engine
