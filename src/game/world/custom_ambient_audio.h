#pragma once

#include "engine/audio/audio.h"
#include "game/player/presence_volume.h"

namespace Game {

NAMED_ENUM(AmbientSoundState, NONE, FADE_IN, PLAYING, FADE_OUT);

/// Fades a looping sound in while the player is in its volumes or in those of the zones below it.
class CustomAmbientAudio : public PresenceVolume {
public:
    CustomAmbientAudio() : PresenceVolume("Player") {}
    void Describe(Fields& fields) override;

    AmbientSoundState state() const { return state_; }
    void OnEnterZone() { Count(1); }
    void OnExitZone() { Count(-1); }

    SoundName ambient_sound_name;
    float fadeInTime = 1;
    float fadeOutTime = 1;
    int zoneCount = 0;
    SoundHandle currentSound;

private:
    void OnStart() override;
    void OnArrive() override { Count(2); }
    void OnDepart() override { Count(-2); }

    void Count(int change);
    void ResolveFading();
    void StartAmbient();
    void FadeIn();
    void OnFadeInFinished();
    void FadeOut();
    void OnFadeOutFinished();

    AmbientSoundState state_ = AmbientSoundState::NONE;
};

/// Extends the ambient zone above it.
class CustomAmbientAudioZone : public PresenceVolume {
public:
    CustomAmbientAudioZone() : PresenceVolume("Jugador") {}

    Ref<CustomAmbientAudio> main;

private:
    void OnStart() override;
    void OnArrive() override { main->OnEnterZone(); }
    void OnDepart() override { main->OnExitZone(); }
};

}  // namespace Game
