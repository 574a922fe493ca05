/*
 * Plays the logo clip, whole or spoilt, and checks the player by its events, its picture and its
 * sound. The fixture's handlers add one word per event to a shared string, so a single comparison
 * covers which events came, how often and in what order. Tests that listen need the loopback
 * device in place before Play, and step through Listen instead of RunFor.
 */
#include "engine/core/content.h"
#include "engine/input/window.h"
#include "engine/render/texture.h"
#include "engine/storage/files.h"
#include "engine/ui/graphic.h"
#include "engine/video/video_player.h"
#include "support/engine_test.h"
#include "support/hearing.h"

namespace {

using namespace Engine;
using namespace Testing;

class Video : public EngineTest {
protected:
    Video() {
        player->prepared.Subscribe(this, [this] { events += "prepared "; });
        player->started.Subscribe(this, [this] { events += "started "; });
        player->endReached.Subscribe(this, [this] { events += "ended "; });
        player->errorReceived.Subscribe(this, [this](const std::string&) { events += "error "; });
    }

    void UseFile(std::string_view name, std::string_view contents) {
        Files::Replace(scratchDir() / name, contents);
        player->SetFile(scratchDir() / name);
        // Clearing comes last, so that the string holds only what happens after the file was
        // chosen.
        events.clear();
    }

    const Ref<VideoPlayer> player = Spawn("{RawImage: {}, VideoPlayer: {clip: logo, screen: .}}").Get<VideoPlayer>();
    const std::string logo = Files::Read(Content::Baked("videos/logo.mp4")).value();
    std::string events;
};

TEST_F(Video, PlaysToItsEndOnTimeWithoutAWindowAndPlaysAgain) {
    player->Prepare();
    RunFor(1);
    EXPECT_EQ(events, "prepared ");
    EXPECT_EQ(player->size(), IVec2(1280, 720));
    player->Play();
    RunFor(3.15f);
    EXPECT_EQ(events, "prepared started ");
    // The end has not come 3.15 s after the start, and must have come by 3.25 s, or the second
    // Play would not give a second start and end.
    RunFor(0.1f);
    player->Play();
    RunFor(4);
    EXPECT_EQ(events, "prepared started ended started ended ");
}

TEST_F(Video, IsSeenOnItsScreenAndHeardUntilItIsStopped) {
    Runtime::Install<Window>(WindowOptions{.size = {64, 36}, .offscreen = true});
    UseLoopbackDevice();
    // The pixel is read from the player's own 1280 by 720 texture, not from the small window.
    const auto redOfDisc = [&] { return player->object().Require<RawImage>().texture->image().at(560, 275).r; };
    player->Play();
    Listen(0.1f);
    EXPECT_LT(redOfDisc(), 40);
    Listen(1.2f);
    EXPECT_GT(Listen(0.3f).x, 0.03f);
    EXPECT_GT(redOfDisc(), 200);
    player->Stop();
    // Sound already on its way gets 0.1 s to fade before the silence is measured.
    Listen(0.1f);
    EXPECT_LT(Listen(0.2f).x, 0.001f);
}

TEST_F(Video, ABadFileGivesTheErrorEventAndNoOtherFileIsFollowed) {
    // The file that both lists name exists and is a good video, so an error shows that the list
    // itself was refused, not that its target was missing.
    Files::Replace(scratchDir() / "real.mp4", logo);
    const std::pair<const char*, std::string> cases[] = {
        {"empty.mp4", ""},
        {"cut.mp4", logo.substr(0, logo.size() / 2)},
        {"list.mp4", "ffconcat version 1.0\nfile real.mp4\n"},
        {"list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:3,\nreal.mp4\n#EXT-X-ENDLIST\n"},
    };
    for (const auto& [name, contents] : cases) {
        UseFile(name, contents);
        player->Play();
        RunFor(0.1f);
        EXPECT_EQ(events, "error ") << name;
    }
}

TEST_F(Video, DamageInTheMiddleIsPlayedThrough) {
    Runtime::Install<Window>(WindowOptions{.size = {64, 36}, .offscreen = true});
    UseLoopbackDevice();
    std::string damaged = logo;
    // Only the middle third is overwritten. The first and last thirds stay whole, so the file can
    // still be opened, unlike the one cut in half above.
    std::fill_n(damaged.begin() + damaged.size() / 3, damaged.size() / 3, '\xAB');
    UseFile("damaged.mp4", damaged);
    player->Play();
    Listen(3.4f);
    EXPECT_EQ(events, "prepared started ended ");
}

}  // namespace
