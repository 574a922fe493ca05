/*
 * Plays a timeline. Describe reads the duration, tracks and cues, and a step after linking binds
 * the rig and the animators. From then on Advance moves the clock, poses the scene through
 * Script::Show, starts and stops sounds, and sends signals last. SetTime seeks without posing, so
 * the new moment is seen at the next Advance or Evaluate. The fresh flag links seeking to playing:
 * it decides whether a cue at exactly the current time is still to come.
 */
#include "engine/animation/timeline_player.h"

#include "engine/animation/animator.h"
#include "engine/animation/rig.h"
#include "engine/audio/audio.h"

namespace Engine {
namespace {

constexpr float stateFadeSeconds = 0.25f;

struct AnimatorTrack {
    Ref<Animator> animator;
    std::vector<Cue> states;
    // Points into `states`, which must not change once shown. Null makes the next Show cut to a
    // state instead of fading.
    const Cue* shown = nullptr;
};

struct SoundCue {
    void Describe(Fields& fields) {
        fields.Required("time", time);
        fields.Required("sound", sound);
        fields("from", from);
        fields("volume", volume);
        fields("until", until);
    }

    float time = 0;
    SoundName sound;
    Ref<Transform> from;
    float volume = 1;
    // With an end, the sound also starts when play begins part-way through, and is stopped at that
    // end or at the end of the timeline.
    std::optional<float> until;
    SoundHandle playing;
};

struct SignalCue {
    void Describe(Fields& fields) {
        fields.Required("time", time);
        fields.Required("signal", signal);
        if (!fields("to", to)) to = fields.loading().object;
        // The callback keeps this cue's address, so the cue must not move in memory before linking
        // is done.
        fields.AfterLinking([this, data = fields.data()] {
            if (!to->Get<IAnimationEventListener>()) data.Fail("expected " + to->Path() + " to take signals");
        });
    }

    float time = 0;
    std::string signal;
    Ref<SceneObject> to;
};

}  // namespace

struct TimelinePlayer::Script {
    void BindAnimators(const Data& map, SceneObject& from);
    void Show(float time);
    void Silence();

    AnimationClip clip;
    Rig rig;
    std::vector<AnimatorTrack> animators;
    std::vector<SoundCue> sounds;
    std::vector<SignalCue> signals;
};

// Needs `clip.length` to be set. The states keep the order in which they are read, and the binary
// search in Show needs that to be ascending by time.
void TimelinePlayer::Script::BindAnimators(const Data& map, SceneObject& from) {
    for (const auto& [path, states] : map.Entries()) {
        AnimatorTrack& track = animators.emplace_back();
        track.animator = ResolveReference(states.WithText(path), from).GetBelow<Animator>(Search::All);
        if (!track.animator) states.Fail("expected " + path + " to have an Animator");
        for (const auto& [time, state] : ReadTimed(states, clip.length)) {
            if (!track.animator->HasState(state.Text())) {
                state.Fail(fmt::format("expected a state of {}, not '{}'", path, state.Text()));
            }
            track.states.push_back({time, state.Text()});
        }
    }
}

void TimelinePlayer::Script::Show(float time) {
    rig.Sample(clip, time);
    rig.Show();
    for (AnimatorTrack& track : animators) {
        // Finds the first cue later than `time`; the one before it is in force. With cues at 0, 2
        // and 5, time 2 finds 5 and takes 2. Before the first cue the animator is left alone.
        const auto next = std::ranges::upper_bound(track.states, time, {}, &Cue::time);
        if (!track.animator || next == track.states.begin()) continue;
        const Cue& cue = next[-1];
        if (!track.shown) {
            // A cue at 2 seen at time 3.5 starts 1.5 seconds into its state.
            track.animator->Play(cue.name, time - cue.time);
            track.animator->Evaluate();
        } else if (track.shown != &cue) {
            // Cues are compared by address, so two in a row with the same state name still fade.
            track.animator->CrossFade(cue.name, stateFadeSeconds);
        }
        // An inactive animator stands still and forgets its state, so it is cut to the right moment again.
        track.shown = track.animator->live() ? &cue : nullptr;
    }
}

void TimelinePlayer::Script::Silence() {
    // Stopping a sound that has already ended does nothing, as the handle no longer finds its
    // voice.
    for (SoundCue& cue : sounds) std::exchange(cue.playing, {}).Stop();
}

TimelinePlayer::TimelinePlayer() : script_(std::make_unique<Script>()) {}

// Defined here because unique_ptr can only delete Script where the type is complete.
TimelinePlayer::~TimelinePlayer() = default;

void TimelinePlayer::Describe(Fields& fields) {
    Data tracks, animators;
    fields.Required("duration", duration_);
    fields("loop", loop_);
    fields("playOnEnable", playOnEnable_);
    fields("tracks", tracks);
    fields("animators", animators);
    fields("sounds", script_->sounds);
    fields("signals", script_->signals);
    fields.Expect(duration_ > 0, "duration", "more than 0 seconds");
    const auto inTime = [this](const auto& cue) { return cue.time >= 0 && cue.time <= duration_; };
    fields.Expect(std::ranges::all_of(script_->sounds, inTime), "sounds", "times within the duration");
    fields.Expect(std::ranges::all_of(script_->signals, inTime), "signals", "times within the duration");

    script_->clip.length = duration_;
    script_->clip.loop = loop_;
    script_->clip.ReadTracks(tracks);
    // `animators` is captured by value, as the local is gone by the time this runs.
    fields.AfterLinking([this, animators] {
        script_->rig.Bind(script_->clip, object());
        script_->BindAnimators(animators, object());
    });
}

void TimelinePlayer::OnEnable() {
    AnimationSystem::Add(*this);
    if (playOnEnable_) Play();
}

void TimelinePlayer::OnDisable() {
    // The sounds of a cut-scene that ran to its end may ring out; its loops may not.
    if (time_ >= duration_) {
        // Must come before SetTime, which stops every sound whose handle is still held.
        for (SoundCue& cue : script_->sounds) {
            if (!cue.until) cue.playing = {};
        }
    }
    playing_ = false;
    SetTime(0);
}

void TimelinePlayer::Play() {
    if (time_ >= duration_) SetTime(0);
    playing_ = true;
}

// A cue at exactly the sought time is still due: after a seek to 3, one at 3 plays in the next
// step that takes time.
void TimelinePlayer::SetTime(float seconds) {
    time_ = glm::clamp(seconds, 0.0f, duration_);
    fresh_ = true;
    if (time_ >= duration_ && !loop_) playing_ = false;
    script_->Silence();
    for (AnimatorTrack& track : script_->animators) track.shown = nullptr;
}

void TimelinePlayer::Evaluate() {
    script_->Show(time_);
}

void TimelinePlayer::Advance(float seconds) {
    if (!playing_) return;
    const float before = time_;
    // What goes past the end is dropped: at 9.9 of 10 seconds, a step of 0.3 gives 10, and a loop
    // resumes at 0, not 0.2.
    const float now = time_ = std::min(time_ + seconds, duration_);
    Evaluate();
    // Leaves before `fresh_` is used up, so cues due now wait until time moves.
    if (seconds == 0) return;

    // Covers the times after `before` up to and including `now`, so a cue on the border of two
    // steps plays once. A fresh step includes `before` too.
    const auto due = [before, now, fresh = std::exchange(fresh_, false)](float time) {
        return time <= now && (fresh ? time >= before : time > before);
    };
    const bool ended = now >= duration_;
    for (SoundCue& cue : script_->sounds) {
        // A sound with an end is a bed that belongs under all that stretch, also when play begins inside it.
        const bool inside = cue.until && due(before) && before > cue.time && before < *cue.until;
        // `due(before)` holds only in a fresh step. For a bed from 2 to 6, a seek to 4 therefore
        // starts it once, not in every step.
        if (due(cue.time) || inside) {
            cue.playing =
                cue.from ? Audio::PlayFollowing(cue.sound, *cue.from, cue.volume) : Audio::Play(cue.sound, cue.volume);
        }
        // Comes after the start, so a step that passes both ends of a short sound does not leave
        // it running.
        if (cue.until && (due(*cue.until) || ended)) std::exchange(cue.playing, {}).Stop();
    }
    if (ended && loop_) {
        time_ = 0;
        // Lets cues at time 0 play again in the next round.
        fresh_ = true;
    } else if (ended) {
        playing_ = false;
    }
    // Sent last, when the player's own state is settled, so a listener may call Play or SetTime.
    // `due` works on copies, so the remaining signals are still judged by this step.
    for (const SignalCue& cue : script_->signals) {
        if (due(cue.time) && cue.to) SendAnimationEvent(*cue.to, cue.signal);
    }
}

}  // namespace Engine
