/*
 * Tests sounds and music in two settings. AudioTest has no device and checks which sounds play,
 * for how long and at what volume, while AudioMix bakes a test tone, mixes into a loopback device
 * and measures the level of each channel. Both use the same small set of sounds and tunes, written
 * as content by the AudioTest constructor.
 */
#include "engine/audio/audio.h"

#include "engine/audio/music.h"
#include "engine/core/content.h"
#include "engine/storage/files.h"
#include "support/engine_test.h"
#include "support/hearing.h"
#include "support/sound_log.h"

namespace {

using namespace Engine;
using namespace Testing;
using testing::HasSubstr;

class AudioTest : public EngineTest {
protected:
    // Points the baked directory into the scratch directory, so the tone files that AudioMix
    // writes through Content::Baked land there. The base constructor runs first, which puts this
    // restart before those writes.
    AudioTest() {
        Restart([&](RuntimeOptions& options) { options.bakedDir = scratchDir() / "baked"; });
        WriteContent("sounds/testing.yaml", R"(
            beep: {length: 1, voices: 2}
            word: {length: 1, bus: VOICE, variations: 3, pitchSpread: 0.1}
            drone: {length: 1, loop: true, range: [2, 20]})");
        WriteContent("music/testing.yaml", "Tune: {tempo: 60, beats: 1}\nOther: {tempo: 60, beats: 1}");
    }
};

class AudioMix : public AudioTest {
protected:
    static constexpr float silence = 0.001f;

    // Gives the sounds and the tune the same sine wave, with 100 samples to a period, so that
    // their measured levels can be compared directly. The files are in place before the device is
    // opened.
    AudioMix() {
        Wave tone;
        for (int i = 0; i < Wave::rate; ++i) {
            tone.samples.push_back(static_cast<std::int16_t>(8000 * std::sin(glm::radians(i % 100 * 3.6f))));
        }
        for (const char* file : {"sounds/beep.1.wav", "sounds/drone.1.wav", "music/Tune.wav"}) {
            std::filesystem::create_directories(Content::Baked(file).parent_path());
            Files::Replace(Content::Baked(file), tone.Encode());
        }
        UseLoopbackDevice();
    }

    // Discards the first tenth of a second, so that a change of volume or position has taken
    // effect in the part that is measured.
    static Vec2 Settled() {
        Listen(0.1f);
        return Listen(0.1f);
    }
};

TEST_F(AudioTest, WithoutADeviceSoundsEndOnTimeWhateverTheTimeScale) {
    Time::SetScale(0);
    const SoundHandle beep = Audio::Play("beep");
    const SoundHandle drone = Audio::Play("drone", 0);
    drone.FadeTo(1, 2);
    RunFor(0.95f);
    EXPECT_TRUE(beep.IsPlaying());
    RunFor(0.1f);
    EXPECT_FALSE(Audio::IsPlaying("beep"));
    // 1.05 seconds into a fade of 2 seconds from 0 to 1.
    EXPECT_NEAR(drone.volume(), 0.525f, 0.01f);
    RunFor(5);
    EXPECT_EQ(drone.volume(), 1);
}

// beep has two voices, so the third one ends the first. The marks stand for first, second,
// atMouth, word and drone in that order. StopSoundsOf is given the man but also ends the sound at
// his child Mouth.
TEST_F(AudioTest, SoundsStopByNameBusAndObjectAndTheOldestGivesWay) {
    SceneObject& man = Spawn("{name: Man, children: [{name: Mouth}]}");
    const SoundHandle first = Audio::Play("beep"), second = Audio::Play("beep");
    const SoundHandle atMouth = Audio::PlayAt("beep", Named("Mouth").transform());
    const SoundHandle word = Audio::Play("word"), drone = Audio::Play("drone");
    const auto playing = [&] {
        std::string marks;
        for (const SoundHandle& sound : {first, second, atMouth, word, drone}) marks += sound.IsPlaying() ? 'x' : '.';
        return marks;
    };
    EXPECT_EQ(playing(), ".xxxx");
    Audio::StopSoundsOf(man.transform());
    EXPECT_EQ(playing(), ".x.xx");
    Audio::StopBus("VOICE");
    EXPECT_EQ(playing(), ".x..x");
    Audio::Stop("drone");
    EXPECT_EQ(playing(), ".x...");
}

TEST_F(AudioTest, ALoopGoesWithItsObjectAndAnyOtherSoundEnds) {
    SceneObject& source = Spawn("name: Source");
    const SoundHandle drone = Audio::PlayFollowing("drone", source.transform());
    const SoundHandle beep = Audio::PlayFollowing("beep", source.transform());
    source.Destroy();
    Step(2);
    EXPECT_FALSE(drone.IsPlaying());
    EXPECT_TRUE(beep.IsPlaying());
}

// A restart brings back the same random sequence, so drawing the expected value first shows
// whether the emitter's own choices used any of it. Gaps of 2 to 3 seconds put 4 to 6 sounds into
// 12.1 seconds.
TEST_F(AudioTest, AnEmitterPlaysOnlyWhileActiveAndLeavesTheGamesChanceAlone) {
    const float expected = Random::Value();
    Restart();
    SoundLog log;
    SceneObject& owl = Spawn("SoundEmitter: {sound: word, every: [2, 3]}");
    RunFor(12.1f);
    EXPECT_THAT(log.Take().size(), testing::AllOf(testing::Ge(4), testing::Le(6)));
    owl.SetActive(false);
    RunFor(5);
    EXPECT_EQ(log.Count("word"), 0);
    EXPECT_EQ(Random::Value(), expected);
}

TEST_F(AudioTest, AnUnknownNameIsAnErrorInContentAndInCode) {
    // The message for the misspelt beeb must offer the known name beep.
    EXPECT_THAT([&] { Spawn("SoundEmitter: {sound: beeb}"); }, testing::ThrowsMessage<ContentError>(HasSubstr("beep")));
    EXPECT_FALSE(Audio::Play("beeb").IsPlaying());
    EXPECT_FALSE(Audio::Play("").IsPlaying());
    Music::Start("Tuna");
    // The empty name plays nothing and, unlike beeb and Tuna, logs no error.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(HasSubstr("beeb"), HasSubstr("Tuna")));
}

// The second fade replaces the first half way, so it sets out from 0.5 and the first callback is
// never run. Three paused seconds leave the volume there, and the fade needs its full second after
// Resume.
TEST_F(AudioTest, OnlyTheLatestMusicFadeCompletesAndAPauseHoldsIt) {
    std::string done;
    Music::Start("Tune");
    Music::FadeTo(1, 1, [&] { done += "first"; });
    RunFor(0.5f);
    Music::Start("Other");
    Music::FadeTo(0, 1, [&] { done += "second"; });
    Music::Pause();
    RunFor(3);
    EXPECT_NEAR(Music::Volume(), 0.5f, 0.01f);
    Music::Resume();
    RunFor(1.1f);
    EXPECT_EQ(done, "second");
    EXPECT_EQ(Music::Current(), "Other");
    Audio::StopEverything();
    EXPECT_EQ(Music::Current(), "");
}

TEST_F(AudioMix, ASoundIsLouderOnItsSideOfTheTopCameraAndFadesWithDistance) {
    Spawn("Camera: {}");
    Transform& source = Spawn("at: [2, 0, 0]").transform();
    Audio::PlayFollowing("drone", source);
    const Vec2 right = Settled();
    EXPECT_GT(right.y, 2 * right.x);

    // The camera of greater depth becomes the ear, and as it faces backwards the same source is
    // now on its left.
    Spawn("{yaw: 180, Camera: {depth: 1}}");
    const Vec2 left = Settled();
    EXPECT_GT(left.x, 2 * left.y);

    source.SetPosition({8, 0, 0});
    EXPECT_NEAR(Settled().x / left.x, 0.22f, 0.03f);
    // 20 is the far end of drone's range, where nothing may be heard.
    source.SetPosition({20, 0, 0});
    EXPECT_LT(Settled().x, silence);
}

TEST_F(AudioMix, SoundAndMusicHaveMasterVolumesOfTheirOwn) {
    const SoundHandle drone = Audio::Play("drone");
    const float full = Settled().x;
    Audio::SetMasterVolume(0.5f);
    Music::SetMasterVolume(0.4f);
    EXPECT_NEAR(Settled().x / full, 0.5f, 0.02f);

    drone.Stop();
    Music::Start("Tune");
    Music::FadeTo(0.5f, 0);
    // The fade of 0.5 times the music master of 0.4 gives 0.2; were the sound master applied as
    // well, it would be 0.1.
    EXPECT_NEAR(Settled().x / full, 0.2f, 0.02f);
    Music::SetMuted(true);
    EXPECT_LT(Settled().x, silence);
}

TEST_F(AudioMix, APauseHoldsWhatPlaysButNotANewSoundAndAHoldHoldsAll) {
    const SoundHandle held = Audio::Play("beep");
    Music::Start("Tune");
    Music::FadeTo(1, 0);
    Listen(0.5f);
    Audio::PauseEverything();
    EXPECT_LT(Settled().x, silence);
    Audio::Play("beep");
    EXPECT_GT(Listen(1).x, 0.05f);
    EXPECT_LT(Settled().x, silence);

    // With the tune gone, the held beep is all that can be heard from here on.
    Music::Stop();
    Audio::ResumeEverything();
    {
        const Time::Hold advertisement;
        EXPECT_LT(Listen(1).x, silence);
    }
    EXPECT_GT(Listen(0.4f).x, 0.05f);
    EXPECT_TRUE(held.IsPlaying());
    Listen(0.1f);
    EXPECT_LT(Settled().x, silence);
}

}  // namespace
