/*
 * Switches the music between the menu, a map and a chase, and fades it up and down. In a map the
 * Cycle routine alternates music and silence, while the chase handlers steer it through two shared
 * flags: musicIsPlaying wakes or parks it, and chasing_ keeps it from fading in over a chase.
 */
#include "game/flow/music_manager.h"

#include "engine/audio/music.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/persistence.h"

namespace Game {
namespace {

constexpr float menuMusicDelay = 0.25f;
constexpr float menuFadeInSeconds = 1;
constexpr float fadeOutSeconds = 1;

// Whole seconds; the longest is one short of the limit.
constexpr int shortestSilence = 10;
constexpr int shortestMusic = 20;
constexpr int cycleLimit = 30;

void FadeUp(float seconds) {
    Music::FadeTo(GameManager::instance->musicVolume, seconds);
}

}  // namespace

void MusicManager::Describe(Fields& fields) {
    fields("fadeInChaseMusicTime", fadeInChaseMusicTime);
    fields("fadeInGameplayMusicTime", fadeInGameplayMusicTime);
    fields("fadeInGameplayMusicAfterChaseTime", fadeInGameplayMusicAfterChaseTime);
}

void MusicManager::OnCreate() {
    instance = this;
    KeepAcrossScenes(*this);
}

void MusicManager::OnMenuSceneLoaded() {
    CallLater("StartMenuMusic", menuMusicDelay, &MusicManager::StartMenuMusic);
}

void MusicManager::StartMenuMusic() {
    Music::Start("Menu");
    FadeUp(menuFadeInSeconds);
}

void MusicManager::OnSceneMenuClosed() {
    Music::Stop();
}

void MusicManager::OnStartGameplayMusic() {
    Music::Start(GamePlayController::instance->playlistName);
    StartRoutine(Cycle());
}

// Cycle has no end of its own and must be stopped here. With both flags cleared, the next map's
// Cycle starts with a fade-in.
void MusicManager::OnGamePlaySceneClosed() {
    musicIsPlaying = chasing_ = false;
    StopAllRoutines();
    Music::Stop();
}

void MusicManager::OnFadeInGameplayMusic() {
    musicIsPlaying = true;
    FadeUp(fadeInGameplayMusicTime);
}

void MusicManager::OnFadeOutGameplayMusic() {
    musicIsPlaying = false;
    Music::FadeTo(0, fadeOutSeconds);
}

void MusicManager::OnStartChaseMusic() {
    // Ends Cycle's wait for the end of the music; it then idles until OnFinishChaseMusic sets the
    // flag again.
    musicIsPlaying = false;
    chasing_ = true;
    Music::Start("Chase");
    FadeUp(fadeInChaseMusicTime);
}

void MusicManager::OnFinishChaseMusic() {
    Music::Start(GamePlayController::instance->playlistName);
    FadeUp(fadeInGameplayMusicAfterChaseTime);
    musicIsPlaying = true;
    chasing_ = false;
}

void MusicManager::OnStopChaseMusic() {
    chasing_ = false;
    Music::Stop();
}

// Music lasts 20 to 29 s and silence 10 to 29 s. Drawing 12 and 25 gives 25 s of music, then a 12
// s wait whose first second is the fade-out.
Routine MusicManager::Cycle() {
    while (true) {
        waitTimeForPlayMusic = static_cast<float>(Random::Range(shortestSilence, cycleLimit));
        musicDuration = static_cast<float>(Random::Range(shortestMusic, cycleLimit));
        startedPlayingTime = Time::Now();
        // A chase that began during the silence must not be taken for the map's music and faded out in its turn.
        if (!musicIsPlaying && !chasing_) OnFadeInGameplayMusic();

        co_await WaitUntil([this] { return !musicIsPlaying || Time::Now() - startedPlayingTime >= musicDuration; });
        // Still set means the time ran out; cleared means a chase or another fade-out cut in, and
        // the next round waits for the music's return.
        if (musicIsPlaying) {
            OnFadeOutGameplayMusic();
            co_await WaitSeconds(waitTimeForPlayMusic);
        } else {
            co_await WaitUntil([this] { return musicIsPlaying; });
        }
        co_await NextFrame();
    }
}

}  // namespace Game
