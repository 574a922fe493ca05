#pragma once

#include "game/game.h"

namespace Game {

/// Decides what plays: the menu's music, a map's music with silences in between, or the chase.
class MusicManager : public Component {
public:
    static inline Ref<MusicManager> instance;

    void Describe(Fields& fields) override;

    void OnMenuSceneLoaded();
    void StartMenuMusic();
    void OnSceneMenuClosed();
    void OnGamePlaySceneLoaded() {}
    void OnStartGameplayMusic();
    void OnGamePlaySceneClosed();
    void OnFadeInGameplayMusic();
    void OnFadeOutGameplayMusic();
    void OnStartChaseMusic();
    void OnFinishChaseMusic();
    void OnStopChaseMusic();

    /// The map's own playlist is audible.
    bool musicIsPlaying = false;

private:
    void OnCreate() override;
    Routine Cycle();

    float waitTimeForPlayMusic = 0;
    float musicDuration = 0;
    double startedPlayingTime = 0;
    float fadeInChaseMusicTime = 0.25f;
    float fadeInGameplayMusicTime = 1;
    float fadeInGameplayMusicAfterChaseTime = 1;
    bool chasing_ = false;
};

}  // namespace Game
