#pragma once

#include <functional>
#include <string>
#include <string_view>

/// The playlist controller: one playlist of content/music at a time, looping. It keeps the same clock as the sounds.
namespace Engine::Music {

/// From its beginning, at the current volume; whatever was playing gives way in a short cross-fade. An unknown name
/// is logged as an error.
void Start(std::string_view playlist);
/// At once. It drops a running fade and leaves the volume at 0, ready for the next fade-in.
void Stop();
/// Empty when stopped.
const std::string& Current();

/// The playlist's own volume, 0 at first. What is heard is this times the master volume.
float Volume();
/// Replaces a running fade, whose `done` is then not called.
void FadeTo(float volume, float seconds, std::function<void()> done = {});

void Pause();
void Resume();
bool IsPaused();

/// A muted playlist plays on unheard.
void SetMuted(bool muted);
bool IsMuted();

float MasterVolume();
void SetMasterVolume(float volume);

}  // namespace Engine::Music
