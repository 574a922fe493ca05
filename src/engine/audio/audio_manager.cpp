/*
 * Keeps the lists of voices and music tracks and times them itself, so that sounds end with or
 * without a device. Play and StartPlaylist append an entry and, where a device is in use, ask it
 * for a channel. Once a frame Update passes gains and directions to the channels, then advances
 * the fades and drops what has ended. Dropping an entry destroys its channel, which hands its
 * source back to the device.
 */
#include "engine/audio/audio_manager.h"

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace Engine {
namespace {

constexpr float crossFadeSeconds = 0.6f;
// Nearer than this a sound has no side: the player's own steps would jump from ear to ear.
constexpr float headRadius = 0.4f;

}  // namespace

// The zero step at the end puts a fade of no length on its target at once.
void Fade::To(float volume, float seconds) {
    target = Clamp01(volume);
    secondsLeft = std::max(seconds, 0.0f);
    Advance(0);
}

// Interpolates over the time that is left, so no start value is needed and the fade is still
// linear. From 0 to 1 in 2 s, a step of 0.5 s gives 0.25, and the next moves 0.5 / 1.5 of the
// remaining 0.75, to 0.5.
void Fade::Advance(float seconds) {
    value = seconds < secondsLeft ? glm::mix(value, target, seconds / secondsLeft) : target;
    secondsLeft = std::max(secondsLeft - seconds, 0.0f);
}

AudioManager::AudioManager() : random_(Runtime::Current().options().seed) {
    Runtime::On(Phase::Media, this, [this] { Update(); });
}

// Members are destroyed in reverse order of declaration: the voices go before the device by
// themselves, but the music would go after it.
AudioManager::~AudioManager() {
    music.tracks.clear();  // Their channels go before the device.
}

void AudioManager::UseDevice(std::unique_ptr<SoundDevice> device) {
    if (device_) throw std::logic_error("a sound device is already in use");
    device_ = std::move(device);
}

SoundHandle AudioManager::Play(const SoundName& sound, float volume, std::optional<Place> place) {
    if (sound.empty()) return {};
    const auto group = Resources::TryLoad<const SoundGroup>(sound.text());
    if (!group) {
        Log::Error("There is no sound named '{}'", sound.text());
        return {};
    }
    // Voices are appended as they start, so the first match is the oldest.
    if (std::ranges::count(voices_, group, &Voice::group) >= group->voices) {
        voices_.erase(std::ranges::find(voices_, group, &Voice::group));
    }

    const int variation = PickVariation(*group);
    const float pitch = 1 + random_.Range(-group->pitchSpread, group->pitchSpread);
    Voice& voice = voices_.emplace_back(++lastId_, group, place);
    voice.volume.To(volume, 0);
    // A higher pitch is over sooner: 2 s at a pitch of 1.25 take 1.6 s.
    voice.secondsLeft = group->length / pitch;
    if (device_) voice.channel = device_->Play(Content::Baked(group->FileOf(variation)), group->loop, pitch);

    // Made before the event, since a listener that plays another sound can move the voices and
    // invalidate the reference.
    const SoundHandle handle(voice.id);
    started.Raise({sound.text(), volume, place.has_value(), place ? place->position : Vec3(0)});
    return handle;
}

/// Never the same twice running.
int AudioManager::PickVariation(const SoundGroup& group) {
    if (group.variations == 1) return 0;
    int& last = lastVariations_[&group];
    // A step smaller than the number of variations cannot lead back to the last one: of 4, a step
    // of 2 from 3 gives 5 % 4 = 1.
    last = (last + random_.Range(1, group.variations)) % group.variations;
    return last;
}

AudioManager::Voice* AudioManager::Find(std::uint64_t id) {
    const auto found = std::ranges::find(voices_, id, &Voice::id);
    return found == voices_.end() ? nullptr : &*found;
}

void AudioManager::StopIf(const std::function<bool(const Voice&)>& matches) {
    std::erase_if(voices_, matches);
}

// The music has a separate flag for this, so that resuming everything does not resume music that
// was paused on its own.
void AudioManager::SetEverythingPaused(bool paused) {
    for (Voice& voice : voices_) voice.paused = paused;
    music.pausedWithEverything = paused;
}

void AudioManager::StartPlaylist(std::string_view name) {
    const auto playlist = Resources::TryLoad<const Playlist>(name);
    if (!playlist) {
        Log::Error("There is no playlist named '{}'", name);
        return;
    }
    for (Track& old : music.tracks) old.presence.To(0, crossFadeSeconds);
    Track& track = music.tracks.emplace_back(playlist);
    // The new track is already in the list: alone it is there at once, otherwise it rises in 0.3 s
    // while the old ones take 0.6 s.
    track.presence.To(1, music.tracks.size() > 1 ? crossFadeSeconds / 2 : 0);
    if (device_) track.channel = device_->Play(Content::Baked(playlist->File()), true);
    music.current = name;
    music.paused = music.pausedWithEverything = false;
}

void AudioManager::Update() {
    const float seconds = Time::IsHeld() ? 0 : Time::RealDelta();
    // Mixed first, so that a sound is started before a long frame can count it as over.
    if (device_) {
        Mix();
        device_->Update(Time::RealDelta());
    }
    AdvanceVoices(seconds);
    if (!music.paused && !music.pausedWithEverything) AdvanceMusic(seconds);
}

void AudioManager::AdvanceVoices(float seconds) {
    for (Voice& voice : voices_) {
        if (voice.paused) continue;
        voice.volume.Advance(seconds);
        if (!voice.group->loop) voice.secondsLeft -= seconds;
        // Has to come before the removal below, where a channel not told to finish is muted at
        // once.
        if (voice.secondsLeft <= 0 && voice.channel) voice.channel->LetFinish();
    }
    // A loop's time does not run down, so here it ends only with the object it follows.
    StopIf([](const Voice& voice) {
        const bool orphaned = voice.place && voice.place->follows && !voice.place->source;
        return voice.group->loop ? orphaned : voice.secondsLeft <= 0;
    });
}

void AudioManager::AdvanceMusic(float seconds) {
    for (Track& track : music.tracks) track.presence.Advance(seconds);
    std::erase_if(music.tracks, [](const Track& track) { return track.presence.target + track.presence.value == 0; });
    music.volume.Advance(seconds);
    // Emptied before it is called, so that the callback can set another.
    if (music.onFaded && music.volume.secondsLeft == 0) Log::Guarded(*this, std::exchange(music.onFaded, {}));
}

void AudioManager::Mix() {
    const bool held = Time::IsHeld();
    const Camera* camera = Camera::Main();
    const Vec3 ears = camera ? camera->transform().position() : Vec3(0);
    const Quat toHead = camera ? glm::inverse(camera->transform().rotation()) : noRotation;

    for (Voice& voice : voices_) {
        if (!voice.channel) continue;
        float gain = masterVolume * voice.group->volume * voice.volume.value;
        Vec3 direction(0);
        if (auto& place = voice.place) {
            if (place->follows && place->source) place->position = place->source->position();
            const Vec3 offset = place->position - ears;
            gain *= voice.group->GainAt(glm::length(offset));
            if (glm::length(Flat(offset)) > headRadius) direction = toHead * Normalized(offset);
        }
        voice.channel->Set(gain, voice.paused || held, direction);
    }

    const float musicGain = music.muted ? 0 : music.masterVolume * music.volume.value;
    for (Track& track : music.tracks) {
        if (!track.channel) continue;
        track.channel->Set(musicGain * track.presence.value * track.playlist->volume,
                           music.paused || music.pausedWithEverything || held);
    }
}

}  // namespace Engine
