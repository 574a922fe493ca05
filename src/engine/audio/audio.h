#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace Engine {

class Data;
class Transform;
struct Loading;

/// Names a sound group of content/sounds. As a field it is checked when the content loads; it may be left empty.
class SoundName {
public:
    SoundName() = default;
    SoundName(const char* name) : name_(name) {}
    SoundName(std::string name) : name_(std::move(name)) {}

    const std::string& text() const { return name_; }
    bool empty() const { return name_.empty(); }
    bool operator==(const SoundName&) const = default;

private:
    std::string name_;
};

void ReadField(const Data& data, SoundName& sound, Loading&);

/// One playing variation of a group. Harmless once it has ended.
class SoundHandle {
public:
    SoundHandle() = default;
    explicit SoundHandle(std::uint64_t id) : id_(id) {}

    /// True until it ends or is stopped, also while it is paused.
    bool IsPlaying() const;
    /// 1 is the group's own volume. 0 once it has ended.
    float volume() const;
    void FadeTo(float volume, float seconds) const;
    void Stop() const;

private:
    std::uint64_t id_ = 0;
};

/// Sound effects. They run on the real-time clock, with or without a sound device, and wait while the game clock is
/// held. A volume of 1 is the group's own. An empty name plays nothing; an unknown one is logged as an error.
namespace Audio {

/// Without a place.
SoundHandle Play(const SoundName& sound, float volume = 1);
SoundHandle PlayAt(const SoundName& sound, Vec3 position, float volume = 1);
/// Where the object is now. The sound counts as that object's.
SoundHandle PlayAt(const SoundName& sound, const Transform& source, float volume = 1);
/// Moves with the object. When that is destroyed a loop stops, and any other sound ends where it is.
SoundHandle PlayFollowing(const SoundName& sound, const Transform& source, float volume = 1);

bool IsPlaying(const SoundName& sound);

void Stop(const SoundName& sound);
/// The sounds of the object and of those below it.
void StopSoundsOf(const Transform& source);
void StopBus(std::string_view bus);
/// The music too.
void StopEverything();

/// Pauses what plays now, the music too. A sound that starts afterwards, such as a button's click, is heard.
void PauseEverything();
void ResumeEverything();

/// Of all sounds, but not of the music.
float MasterVolume();
void SetMasterVolume(float volume);

struct StartedSound {
    std::string name;
    float volume = 1;
    bool placed = false;
    Vec3 position{0};
};

/// Raised for every sound that starts.
Event<const StartedSound&>& Started();

/// Opens the system's sound device. Until then, and when there is none (false), the game is silent.
bool OpenDevice();

}  // namespace Audio
}  // namespace Engine
