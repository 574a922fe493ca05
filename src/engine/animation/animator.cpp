/*
 * Plays keyframed clips on an object, either through a state machine or one clip at a time. Once
 * the content is linked, an animator binds the clips of its states to a Rig and begins its start
 * state. Advance then runs in a fixed order: follow transitions, move the clip time, pose the rig,
 * solve the limbs, send the events passed. The clip player takes a shorter path with one clip and
 * no fades. In both, listeners may change what is playing while events are sent, so Advance works
 * from copies taken beforehand.
 */
#include "engine/animation/animator.h"

#include "engine/animation/limb.h"
#include "engine/animation/rig.h"

namespace Engine {
namespace {

template <class Map>
void ExpectKnown(const Data& where, std::string_view what, const std::string& name, const Map& map) {
    if (map.contains(name)) return;
    std::vector<std::string> known;
    for (const auto& entry : map) known.push_back(entry.first);
    where.FailUnknown(what, name, std::move(known));
}

// Gives the map's own pair rather than a copy: SetFloat writes through it, and Begin keeps its
// address, which holds because entries of a std::map do not move.
template <class Map>
auto& EntryOf(Map& map, std::string_view what, std::string_view name) {
    const auto found = map.find(name);
    if (found == map.end()) throw std::invalid_argument(fmt::format("the animator has no {} '{}'", what, name));
    return *found;
}

}  // namespace

void AnimatorStates::Condition::Describe(Fields& fields) {
    fields.Required("parameter", parameter);
    fields("is", is);
    fields("above", above);
    fields("below", below);
}

void AnimatorStates::Transition::Describe(Fields& fields) {
    fields.Required("to", to);
    fields.Required("when", when);
    fields("fade", fade);
}

void AnimatorStates::State::Describe(Fields& fields) {
    fields.Required("clip", clip);
    fields("speed", speed);
    fields("speedParameter", speedParameter);
    fields("next", next);
    fields("fade", fade);
    fields("transitions", transitions);
    // currentStateLength divides by it.
    fields.Expect(speed > 0, "speed", "a positive number");
}

void AnimatorStates::Describe(Fields& fields) {
    fields.Required("start", start);
    fields("parameters", parameters);
    fields.Required("states", states);
    // Cross-references are checked here against the complete maps. An empty `next` or
    // `speedParameter` means that there is none and is not looked up.
    fields.AfterLinking([this, data = fields.data()] {
        ExpectKnown(data["start"], "state", start, states);
        for (const auto& [name, state] : states) {
            const Data& where = data["states"][name];
            if (!state.next.empty()) ExpectKnown(where, "state", state.next, states);
            if (!state.speedParameter.empty()) ExpectKnown(where, "parameter", state.speedParameter, parameters);
            for (const Transition& transition : state.transitions) {
                ExpectKnown(where, "state", transition.to, states);
                for (const Condition& test : transition.when)
                    ExpectKnown(where, "parameter", test.parameter, parameters);
            }
        }
    });
}

Animator::Animator() : rig_(std::make_unique<Rig>()) {}

Animator::~Animator() = default;

void Animator::Describe(Fields& fields) {
    fields.Required("states", states_);
    fields("start", start_);
    fields("speed", speed_);
    fields.Expect(speed_ > 0, "speed", "a positive number");
    // Without states current_ stays empty: Advance and Evaluate then do nothing, and Begin throws.
    if (!states_) return;
    fields.AfterLinking([this, data = fields.data()] {
        if (start_.empty()) start_ = states_->start;
        ExpectKnown(data, "state", start_, states_->states);
        // All clips are bound before the first is played, so the rest pose is taken from objects
        // that this animator has not moved yet. Sampling a clip that was never bound would throw.
        for (const auto& [name, state] : states_->states) rig_->Bind(*state.clip, object());
        limbs_ = object().GetAllBelow<Limb>(Search::All);
        // A copy, so that each animator changes its own values and the shared resource keeps the
        // defaults.
        parameters_ = states_->parameters;
        current_ = Begin(start_);
    });
}

void Animator::OnEnable() {
    AnimationSystem::Add(*this);
}

// Runs for a disabled component too, hence the test. Play changes just the playback; the pose
// follows with the next Advance or Evaluate.
void Animator::OnDisable() {
    if (!object().active()) Play(start_);
}

Animator::Playback Animator::Begin(std::string_view state) const {
    if (!states_) throw std::logic_error("the animator has no states");
    return {.state = &EntryOf(states_->states, "state", state)};
}

// The start is given in real seconds and turned into clip time: 0.5 seconds into a state at speed
// 2 is clip time 1. Zeroing both fade values ends any running fade. An event exactly at the
// starting time is still sent, by the first Advance that moves on.
void Animator::Play(std::string_view state, float atSeconds) {
    current_ = Begin(state);
    current_.time = atSeconds * SpeedOf(current_);
    fadeSeconds_ = faded_ = 0;
    ++changes_;
}

void Animator::CrossFade(std::string_view state, float seconds) {
    // Looked up first, so that an unknown state throws before anything has changed. A current
    // state that does not loop gets past the next line and starts over, fading from itself.
    const Playback next = Begin(state);
    if (next.state == current_.state && next.state->second.clip->loop) return;
    // In the middle of a fade no single state gives the pose, so the new fade starts from that pose, held.
    rig_->Freeze();
    // Must be read before the fade values below are overwritten. The empty Playback tells Evaluate
    // to use the frozen pose; otherwise the old state plays on while it fades out.
    fadingOut_ = faded_ < fadeSeconds_ ? Playback{} : current_;
    current_ = next;
    fadeSeconds_ = seconds;
    faded_ = 0;
    ++changes_;
}

void Animator::SetFloat(std::string_view parameter, float value) {
    EntryOf(parameters_, "parameter", parameter).second = value;
}

float Animator::GetFloat(std::string_view parameter) const {
    return EntryOf(parameters_, "parameter", parameter).second;
}

bool Animator::HasState(std::string_view state) const {
    return states_ && states_->states.contains(state);
}

const std::string& Animator::currentState() const {
    return current_.state ? current_.state->first : start_;
}

float Animator::currentStateLength() const {
    return current_.state ? current_.state->second.clip->length / (current_.state->second.speed * speed_) : 0;
}

// A parameter of 0 holds the state still, and a negative one plays it backwards.
float Animator::SpeedOf(const Playback& playback) const {
    const AnimatorStates::State& state = playback.state->second;
    return speed_ * state.speed * (state.speedParameter.empty() ? 1 : GetFloat(state.speedParameter));
}

// Takes at most one way out per call. Transitions are tried in their listed order and the first
// that holds wins, so `next` is reached just when none does.
void Animator::FollowTransitions() {
    const AnimatorStates::State& state = current_.state->second;
    // Tests that are not set pass, and those that are set must all hold. The limits are strict:
    // `above` 0.1 fails at exactly 0.1. A transition with an empty `when` always holds.
    const auto holds = [this](const AnimatorStates::Condition& test) {
        const float value = GetFloat(test.parameter);
        return (!test.is || *test.is == (value != 0)) && (!test.above || value > *test.above) &&
               (!test.below || value < *test.below);
    };
    for (const auto& transition : state.transitions) {
        if (std::ranges::all_of(transition.when, holds)) return CrossFade(transition.to, transition.fade);
    }
    if (!state.next.empty() && current_.time >= state.clip->length) CrossFade(state.next, state.fade);
}

void Animator::Advance(float seconds) {
    if (!current_.state) return;
    // Before the time moves, so that a new state already advances in this frame.
    FollowTransitions();
    const Playback before = current_;
    current_.time += seconds * SpeedOf(current_);
    const float now = current_.time;
    // While the speed is 0 the flag stays, and events at the starting time wait until the clip
    // moves.
    if (now != before.time) current_.fresh = false;
    if (faded_ < fadeSeconds_ && fadingOut_.state) fadingOut_.time += seconds * SpeedOf(fadingOut_);
    // Fades run in real seconds, whatever the speed of the states.
    faded_ += seconds;

    const AnimationClip& clip = *before.state->second.clip;
    // Kept within a round, or it would lose its precision over a long session.
    if (clip.loop && before.state->second.next.empty()) current_.time = glm::mod(now, clip.length);
    // Before the events, so that listeners find the object in its new pose.
    Evaluate();

    if (now == before.time) return;
    // Takes the unwrapped time. In a loop of 2 seconds going from 1.9 to 2.1, current_.time is
    // already back at 0.1, but an event at 0 is still found, at 2.0.
    ForEachEvent(clip, before.time, now, before.fresh, [this, changes = changes_](const Cue& event) {
        // A listener that changes the state cuts off the old state's remaining events.
        if (changes_ == changes) SendAnimationEvent(object(), event.name);
    });
}

void Animator::Evaluate() {
    if (!current_.state) return;
    const AnimationClip& clip = *current_.state->second.clip;
    if (faded_ < fadeSeconds_) {
        fadingOut_.state ? rig_->Sample(*fadingOut_.state->second.clip, fadingOut_.time) : rig_->SampleFrozen();
        // Eases the fade at both ends: 0.05 seconds into a fade of 0.2, a quarter of the time, the
        // share is about 0.16. A fade of 0 seconds does not get here, so the range is not empty.
        rig_->Blend(clip, current_.time, glm::smoothstep(0.0f, fadeSeconds_, faded_));
    } else {
        rig_->Sample(clip, current_.time);
    }
    // The limbs reach for targets that the clips move, so the pose has to be on the objects before
    // they are solved.
    rig_->Show();
    for (const auto& limb : limbs_) {
        if (limb) limb->Solve();
    }
}

ClipPlayer::ClipPlayer() = default;

ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::Describe(Fields& fields) {
    if (fields("clip", playOnEnable_)) fields.AfterLinking([this] { Bind(playOnEnable_); });
}

void ClipPlayer::Bind(const Asset<const AnimationClip>& clip) {
    // Playing the same clip again keeps the first rest pose, so that offsets do not add up.
    if (clip == bound_) return;
    // Built apart and swapped in when done, so a bind that throws leaves the old rig and clip in
    // place. A different clip takes its rest pose from the objects as they stand now.
    auto rig = std::make_unique<Rig>();
    rig->Bind(*clip, object());
    rig_ = std::move(rig);
    bound_ = clip;
}

// Each enabling starts the clip again from its beginning.
void ClipPlayer::OnEnable() {
    AnimationSystem::Add(*this);
    if (playOnEnable_) Play(playOnEnable_);
}

void ClipPlayer::Play(Asset<const AnimationClip> clip) {
    if (!clip) throw std::invalid_argument("there is no clip to play");
    Bind(clip);
    clip_ = std::move(clip);
    time_ = 0;
    fresh_ = true;
    // Shows the pose without sending events; those at time 0 come with the first Advance.
    rig_->Sample(*clip_, 0);
    rig_->Show();
}

// The rig and the bound clip stay, so playing the same clip again starts from the same rest pose.
void ClipPlayer::Stop() {
    clip_ = nullptr;
}

void ClipPlayer::Advance(float seconds) {
    if (!clip_ || seconds == 0) return;
    // Keeps the clip in hand, since Stop clears the member and a listener may play another.
    const auto clip = clip_;
    const float before = time_;
    const float now = before + seconds;
    time_ = clip->loop ? glm::mod(now, clip->length) : now;
    // The last moment is still shown and its events sent below, when IsPlaying is already false.
    if (time_ >= clip->length) Stop();
    rig_->Sample(*clip, time_);
    rig_->Show();
    // The flag is cleared before any event goes out, so a listener that calls Play can set it
    // again for the new clip.
    ForEachEvent(*clip, before, now, std::exchange(fresh_, false),
                 [this](const Cue& event) { SendAnimationEvent(object(), event.name); });
}

}  // namespace Engine
