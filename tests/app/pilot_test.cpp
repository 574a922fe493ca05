/*
 * Checks two promises that other tests lean on: errors logged during shutdown are counted, and
 * reading the stored settings changes nothing in the running game.
 */
#include "engine/audio/music.h"
#include "engine/storage/stored_settings.h"
#include "game/flow/setting_keys.h"
#include "pilot/stage.h"
#include "pilot/survey.h"

namespace Testing {
namespace {

using namespace Pilot;

/// Fails a run whose game logs an error even as it shuts down.
class ErrsOnShutdown : public Component {
    void OnDestroy() override { Log::Error("lost the save on the way out"); }
};

TEST(PilotTest, ErrorsLoggedWhileTheGameShutsDownCount) {
    Installation game({}, false);
    game.StartEmpty();
    Scenes::Create("Leaving").Add<ErrsOnShutdown>();
    // Zero before the stop and one after it pins the error to the component's destruction.
    EXPECT_EQ(game.errors(), 0);
    game.Stop();
    EXPECT_EQ(game.errors(), 1);
}

TEST(PilotTest, ReadingTheStoredSettingsAppliesNoneOfThem) {
    Installation game({}, false);
    Session session({});
    StageMenu(game, session);
    const float volume = Music::MasterVolume();
    // Half the current volume, so that an applied setting would show.
    StoredSettings::SetFloat(SettingKeys::musicVolume, volume / 2);
    EXPECT_THAT(StoredSettingsValues(), testing::Contains(volume / 2));
    EXPECT_EQ(Music::MasterVolume(), volume);
}

}  // namespace
}  // namespace Testing
