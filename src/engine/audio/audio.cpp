/*
 * Forwards the calls for sounds and music to the one AudioManager held by Runtime. A sound handle
 * carries an id that is looked up on each call, so a handle whose sound has ended finds nothing
 * and does nothing. The stopping functions for sounds differ in the test they pass to StopIf,
 * while music has its own state in the manager.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_manager.h"
#include "engine/audio/music.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_object.h"

namespace Engine {
namespace {

using Place = AudioManager::Place;
using Voice = AudioManager::Voice;

AudioManager& Manager() {
    return Runtime::Get<AudioManager>();
}

// Uses TryGet, so a handle can still be asked, and stopped, when there is no manager.
Voice* FindVoice(std::uint64_t id) {
    AudioManager* manager = Runtime::TryGet<AudioManager>();
    return manager ? manager->Find(id) : nullptr;
}

}  // namespace

bool SoundHandle::IsPlaying() const {
    return FindVoice(id_) != nullptr;
}

float SoundHandle::volume() const {
    const Voice* voice = FindVoice(id_);
    // 0 may mean silent or ended; IsPlaying tells them apart.
    return voice ? voice->volume.value : 0;
}

void SoundHandle::FadeTo(float volume, float seconds) const {
    if (Voice* voice = FindVoice(id_)) voice->volume.To(volume, seconds);
}

void SoundHandle::Stop() const {
    // Checked first, because Manager() needs a manager to exist.
    if (IsPlaying()) Manager().StopIf([this](const Voice& voice) { return voice.id == id_; });
}

namespace Audio {

SoundHandle Play(const SoundName& sound, float volume) {
    return Manager().Play(sound, volume, std::nullopt);
}

SoundHandle PlayAt(const SoundName& sound, Vec3 position, float volume) {
    return Manager().Play(sound, volume, Place{position});
}

SoundHandle PlayAt(const SoundName& sound, const Transform& source, float volume) {
    // Does not follow the source, but records it, so that StopSoundsOf finds this sound too.
    return Manager().Play(sound, volume, Place{source.position(), &source, false});
}

SoundHandle PlayFollowing(const SoundName& sound, const Transform& source, float volume) {
    return Manager().Play(sound, volume, Place{source.position(), &source, true});
}

bool IsPlaying(const SoundName& sound) {
    return std::ranges::any_of(Manager().voices(),
                               [&](const Voice& voice) { return voice.group->resourceName == sound.text(); });
}

void Stop(const SoundName& sound) {
    Manager().StopIf([&](const Voice& voice) { return voice.group->resourceName == sound.text(); });
}

// Also stops the sounds of objects below the source. Those played without a source, or whose
// source is gone, are not matched.
void StopSoundsOf(const Transform& source) {
    Manager().StopIf([&](const Voice& voice) {
        const Transform* own = voice.place ? voice.place->source.get() : nullptr;
        return own && (own == &source || own->object().IsBelow(source.object()));
    });
}

void StopBus(std::string_view bus) {
    Manager().StopIf([&](const Voice& voice) { return voice.group->bus == bus; });
}

void StopEverything() {
    Manager().StopIf([](const Voice&) { return true; });
    // Music is not among the voices, so StopIf does not reach it.
    Music::Stop();
}

void PauseEverything() {
    Manager().SetEverythingPaused(true);
}

void ResumeEverything() {
    Manager().SetEverythingPaused(false);
}

float MasterVolume() {
    return Manager().masterVolume;
}

void SetMasterVolume(float volume) {
    Manager().masterVolume = Clamp01(volume);
}

Event<const StartedSound&>& Started() {
    return Manager().started;
}

bool OpenDevice() {
    // A second call keeps the device already open. If opening fails, the game goes on without one
    // and the result is false.
    if (!Manager().device()) Manager().UseDevice(SoundDevice::OpenDefault());
    if (!Manager().device()) Log::Warning("There is no sound device: the game is silent");
    return Manager().device() != nullptr;
}

}  // namespace Audio

namespace Music {

void Start(std::string_view playlist) {
    Manager().StartPlaylist(playlist);
}

void Stop() {
    AudioManager::MusicState& music = Manager().music;
    music.current.clear();
    music.tracks.clear();
    // Also replaces the callback of a fade under way.
    FadeTo(0, 0);
}

const std::string& Current() {
    return Manager().music.current;
}

float Volume() {
    return Manager().music.volume.value;
}

void FadeTo(float volume, float seconds, std::function<void()> done) {
    Manager().music.volume.To(volume, seconds);
    // There is room for one callback: a new fade replaces that of the last without calling it.
    Manager().music.onFaded = std::move(done);
}

void Pause() {
    Manager().music.paused = true;
}

void Resume() {
    Manager().music.paused = false;
}

bool IsPaused() {
    // Resume clears the first flag only, so this can still be true after it.
    return Manager().music.paused || Manager().music.pausedWithEverything;
}

void SetMuted(bool muted) {
    // Leaves the volume and any fade as they are.
    Manager().music.muted = muted;
}

bool IsMuted() {
    return Manager().music.muted;
}

float MasterVolume() {
    return Manager().music.masterVolume;
}

void SetMasterVolume(float volume) {
    // Separate from the master volume in Audio, and held to 0..1 like it.
    Manager().music.masterVolume = Clamp01(volume);
}

}  // namespace Music
}  // namespace Engine
