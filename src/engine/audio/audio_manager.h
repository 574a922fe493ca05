#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/sound_device.h"
#include "engine/audio/sound_group.h"
#include "engine/core/random.h"

namespace Engine {

/// A volume on its way to another.
struct Fade {
    void To(float volume, float seconds);
    void Advance(float seconds);

    float value = 0;
    float target = 0;
    float secondsLeft = 0;
};

/// The system behind Audio and Music. Game code uses those.
class AudioManager : public Object {
public:
    struct Place {
        Vec3 position{0};
        Ref<const Transform> source;
        bool follows = false;
    };

    struct Voice {
        std::uint64_t id = 0;
        Asset<const SoundGroup> group;
        std::optional<Place> place;
        Fade volume;
        float secondsLeft = 0;
        bool paused = false;
        std::unique_ptr<SoundDevice::Channel> channel;
    };

    struct Track {
        Asset<const Playlist> playlist;
        Fade presence;
        std::unique_ptr<SoundDevice::Channel> channel;
    };

    struct MusicState {
        std::string current;
        /// The last is the current one; those before it are fading out.
        std::vector<Track> tracks;
        Fade volume;
        std::function<void()> onFaded;
        float masterVolume = 1;
        bool paused = false;
        bool pausedWithEverything = false;
        bool muted = false;
    };

    AudioManager();
    ~AudioManager() override;

    SoundHandle Play(const SoundName& sound, float volume, std::optional<Place> place);
    Voice* Find(std::uint64_t id);
    void StopIf(const std::function<bool(const Voice&)>& matches);
    void SetEverythingPaused(bool paused);
    void StartPlaylist(std::string_view name);

    const std::vector<Voice>& voices() const { return voices_; }
    /// Null while the game is silent.
    SoundDevice* device() const { return device_.get(); }
    /// Once, before the sounds that are to be heard.
    void UseDevice(std::unique_ptr<SoundDevice> device);
    /// For what is only heard.
    RandomStream& random() { return random_; }

    MusicState music;
    float masterVolume = 1;
    Event<const Audio::StartedSound&> started;

private:
    int PickVariation(const SoundGroup& group);
    void Update();
    void AdvanceVoices(float seconds);
    void AdvanceMusic(float seconds);
    void Mix();

    std::unique_ptr<SoundDevice> device_;
    std::vector<Voice> voices_;
    std::map<const SoundGroup*, int> lastVariations_;
    RandomStream random_;
    std::uint64_t lastId_ = 0;
};

}  // namespace Engine
