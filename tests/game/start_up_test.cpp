/*
 * Plays the start of the game in game time, from the boot through configuration and menu into the
 * maps, and checks waiting times, ads, the age question, settings and remote tuning. Relaunch
 * plays the part of the player's next start: stored settings and data files survive it, while
 * values set on a manager have to be set again. Many tests therefore change something, relaunch
 * and look at what is left.
 */
#include "game/flow/start_up.h"

#include "ads/ads_contracts.h"
#include "engine/audio/music.h"
#include "engine/device/links.h"
#include "engine/render/graphics.h"
#include "engine/storage/files.h"
#include "engine/storage/stored_settings.h"
#include "game/flow/app_rating.h"
#include "game/flow/game_manager.h"
#include "game/flow/transition_manager.h"
#include "game/game_test.h"
#include "game/liveops/partner_promo_manager.h"
#include "game/liveops/remote_config_manager.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/settings_widgets.h"
#include "game/ui/windows.h"
#include "sdk/store_services.h"
#include "support/gestures.h"

namespace Game {
namespace {

using testing::ElementsAre;

class StartUp : public GameTest {
protected:
    StartUp() { UseStandInMaps(); }

    /// The game time until that scene has loaded.
    double SecondsUntil(int buildIndex) {
        // Waits for a new load event instead of looking at the current scene, so it also works
        // when the target is the scene already open, as when the menu reloads itself.
        const double start = Time::Now();
        bool loaded = false;
        const Object listener;
        Scenes::Loaded().Subscribe(&listener, [&](const SceneInfo& scene) { loaded = scene.buildIndex == buildIndex; });
        EXPECT_TRUE(RunUntil([&] { return loaded; })) << buildIndex;
        return Time::Now() - start;
    }

    // Collects app-open and interstitial placements in one list, which gives their order across
    // both formats. It subscribes on the current container, so it has to follow Boot and come
    // before the first ad of interest.
    void NotePlacements() {
        using namespace Zavrolen::Monetization::Ads;
        const auto note = [this](const std::string& placement) { placements.push_back(placement); };
        container().Resolve<IAdsAOADisplayer>().OnDisplayAdEvent.Subscribe(this, note);
        container().Resolve<IAdsIVDisplayer>().OnDisplayAdEvent.Subscribe(this, note);
    }

    void AnswerAge(float age) {
        AgePopup::instance->ageSlider->SetValue(age);
        Click(Named("AgeGate/Agree"));
    }

    std::vector<std::string> placements;
};

TEST_F(StartUp, EachLoadWaitsAsLongAsItsTargetCallsFor) {
    // With an age stored beforehand, the age question cannot hold up the loads being timed.
    StoredSettings::SetInt("Age", 30);
    Boot();
    NotePlacements();
    SecondsUntil(BuildIndex::configuration);
    EXPECT_NEAR(SecondsUntil(BuildIndex::menu), 8, 0.1);
    ASSERT_TRUE(Reaches(BuildIndex::menu));
    EXPECT_EQ(Music::Current(), "Menu");

    // A change of language loads the menu again, after 0.5 s and then the same 8 s as at the
    // start.
    GameManager::instance->SetSettingsValue(CheckBoxType::LANGUAGE, 5);
    EXPECT_NEAR(SecondsUntil(BuildIndex::menu), 0.5 + 8, 0.1);
    ASSERT_TRUE(Reaches(BuildIndex::menu));

    GameManager::instance->SetSettingsValue(CheckBoxType::TUTORIAL, 0);
    Send("playsettings_clickplay");
    EXPECT_NEAR(SecondsUntil(BuildIndex::firstMap), 1 + 4, 0.1);
    ASSERT_TRUE(Reaches(BuildIndex::firstMap));
    EXPECT_EQ(Music::Current(), "Game");

    GameManager::instance->OnChangeGameplayScene(GameManager::GetSceneID(GameScene::PARQUE), 2);
    // A change to this map takes just the 2 s handed in, without the 4 s that the first map adds.
    EXPECT_NEAR(SecondsUntil(GameManager::GetSceneID(GameScene::PARQUE)), 2, 0.1);
    RunFor(35);

    Send("pause_backtomenu");
    // Coming back from a map, the menu needs 2 s after the 0.5 s and not the 8 s of the earlier
    // menu loads.
    EXPECT_NEAR(SecondsUntil(BuildIndex::menu), 0.5 + 2, 0.1);
    ASSERT_TRUE(Reaches(BuildIndex::menu));
    // The menu reload caused by the language change must not add a placement of its own.
    EXPECT_THAT(placements, ElementsAre("LAUNCH", "STARTUP", "BACK_TO_MENU"));
}

TEST_F(StartUp, NoAdvertisingFaultKeepsThePlayerFromTheFirstMap) {
    // The rows cover mediation that fails to start or takes 999 s to do so, ads that do not open,
    // ads that report an error, and ads that are not there to show.
    for (const char* mediation : {"{startFails: true}", "{startSeconds: 999}",
                                  "{appOpen: {fault: neverOpens}, interstitial: {fault: neverOpens}}",
                                  "{appOpen: {fault: showError}, interstitial: {fault: showError}}",
                                  "{appOpen: {fault: noFill}, interstitial: {fault: absent}}"}) {
        SCOPED_TRACE(mediation);
        Relaunch(fmt::format("adMediation: {}", mediation));
        // An exception is recorded as a failure of this row, and the loop goes on to the next one.
        EXPECT_NO_THROW(StartRun());
    }
}

TEST_F(StartUp, TheAgeIsAskedUntilOneIsAcceptedAndNeverAgain) {
    Boot();
    ASSERT_TRUE(Reaches(BuildIndex::menu));
    // While the question is open it covers the menu, so Play cannot be pressed.
    EXPECT_FALSE(Ui::CanPress(Named("MainMenu/Play")));
    // An age of 1 is turned down: the alert appears, nothing is stored and the question stays open
    // for the second answer.
    AnswerAge(1);
    EXPECT_TRUE(Named("AgeGate/Alert").active());
    EXPECT_FALSE(AgePopup::IsAgeStored());
    AnswerAge(12);
    EXPECT_EQ(StoredSettings::GetInt("Age"), 12);

    Relaunch();
    Boot();
    ASSERT_TRUE(Reaches(BuildIndex::menu));
    EXPECT_TRUE(Ui::CanPress(Named("MainMenu/Play")));
}

TEST_F(StartUp, DirectToPlayGoesPastTheMenuOnlyWhileNoAgeIsStored) {
    constexpr float remoteConfigSeconds = 1;  // Its values would replace one set earlier.
    Boot();
    RunFor(remoteConfigSeconds);
    // Set after the remote values have arrived and before the configuration scene, where the way
    // past the menu is chosen.
    TransitionManager::instance->directToPlayFirstSession = true;
    NotePlacements();
    ASSERT_TRUE(Reaches(BuildIndex::configuration));
    AnswerAge(20);
    Step(3);
    EXPECT_EQ(GameManager::CurrentScene(), GameScene::BARRIO);
    // The start interstitial is missing from the list, as this run went past the menu.
    EXPECT_THAT(placements, ElementsAre("LAUNCH"));

    // There has never been a menu to ask for the start interstitial.
    ASSERT_TRUE(Reaches(BuildIndex::firstMap));
    GameManager::instance->OnChangeGameplayScene(BuildIndex::firstMap, 1);
    // The first map still adds its 4 s to the 1 s handed in.
    EXPECT_NEAR(SecondsUntil(BuildIndex::firstMap), 1 + 4, 0.1);

    Relaunch();
    Boot();
    RunFor(remoteConfigSeconds);
    TransitionManager::instance->directToPlayFirstSession = true;
    // The flag is set just as before, but the age of 20 stored by the first run now sends the
    // player to the menu.
    EXPECT_TRUE(Reaches(BuildIndex::menu));
}

TEST_F(StartUp, StoredAndRemoteChoicesOutsideTheirRangeFallBack) {
    // These are stored before the boot, so the managers meet them while they start. Quality 40 has
    // to end as 2 and language 99 as English.
    StoredSettings::SetInt("selected_gamemode", 9);
    StoredSettings::SetInt("selected_hinttype", -3);
    StoredSettings::SetInt("graphics_quality", 40);
    StoredSettings::SetInt("language", 99);
    BootToMenu();
    GameManager& game = *GameManager::instance;
    EXPECT_EQ(game.selectedHintType, HintType::PUZLE);
    EXPECT_EQ(Graphics::Quality(), 2);
    EXPECT_EQ(Localization::CurrentLanguage(), Language::English);

    // A default outside the range gives NORMAL, while 2 is accepted and gives HARD.
    game.DefaultGameModeInitialize(17);
    EXPECT_EQ(game.selectedGameMode, GameMode::NORMAL);
    game.DefaultGameModeInitialize(2);
    EXPECT_EQ(game.selectedGameMode, GameMode::HARD);
    Send("PlaySettings_ClickOpen");
    Send("playsettings_select_ghostmode");
    // Once the player has chosen a mode, a later default must not replace it: 3 is offered, and
    // GHOST stays.
    game.DefaultGameModeInitialize(3);
    EXPECT_EQ(game.selectedGameMode, GameMode::GHOST);
}

TEST_F(StartUp, SettingsWidgetsStoreWhatThePlayerChooses) {
    const auto stickSize = [] { return Ui::ScreenRect(*GameUIManager::instance->joystick).size(); };
    // Leaves the finger down on purpose. Releasing it is a separate step, so a test can look at
    // what holds during the drag.
    const auto dragToTheEnd = [this](const SceneObject& slider) {
        const Rect bar = Ui::ScreenRect(slider);
        Testing::PushFinger(0, TouchPhase::Began, bar.center());
        Step();
        Testing::PushFinger(0, TouchPhase::Moved, bar.max);
        Step(2);
    };
    const auto lift = [this](const SceneObject& slider) {
        Testing::PushFinger(0, TouchPhase::Ended, Ui::ScreenRect(slider).max);
        Step(2);
    };
    Relaunch("device: {locale: pt_BR}");
    BootToMenu();
    // The Brazilian Portuguese locale of the device selects language 4 when none has been chosen.
    EXPECT_EQ(GameManager::instance->selectedLanguage, 4);
    const Vec2 usualStick = stickSize();
    Send("menusettings_clickopen");
    RunFor(0.5f);
    EXPECT_EQ(stickSize(), usualStick) << "the slider shows the size in use";

    // The second click lands on a box that is already ticked and must not clear it, so the quality
    // stays 0.
    Click(Named("SettingsWindow/Low"));
    Click(Named("SettingsWindow/Low"));
    EXPECT_EQ(Graphics::Quality(), 0);
    EXPECT_FALSE(Named("SettingsWindow/High").Require<CustomCheckboxBehaviour>().isEnabled);

    Click(Named("SettingsWindow/Tutorial"));
    EXPECT_TRUE(GameManager::instance->tutorialEnabled) << "it has to be played through once";
    // Stands in for having finished the tutorial, after which the same click does switch it off.
    StoredSettings::SetInt("tutorial_completed", 1);
    Click(Named("SettingsWindow/Tutorial"));
    EXPECT_FALSE(GameManager::instance->tutorialEnabled);

    const SceneObject& music = Named("SettingsWindow/Music/Slider");
    dragToTheEnd(music);
    // The volume follows the finger at once but is not stored while the finger is down.
    EXPECT_EQ(Music::MasterVolume(), 1);
    EXPECT_FALSE(StoredSettings::HasKey("music_volume"));
    lift(music);
    const SceneObject& stick = Named("SettingsWindow/StickSize/Slider");
    dragToTheEnd(stick);
    lift(stick);
    const Vec2 largestStick = stickSize();
    EXPECT_GT(largestStick.x, usualStick.x);

    Relaunch();
    BootToMenu();
    EXPECT_EQ(Graphics::Quality(), 0);
    EXPECT_EQ(Music::MasterVolume(), 1);
    EXPECT_FALSE(GameManager::instance->tutorialEnabled);
    // Compared exactly, because the stored size must give the same stick in the next run.
    EXPECT_EQ(stickSize(), largestStick);
}

TEST_F(StartUp, RemoteTuningAppliesOnlyWhenFreshAndSkipsWhatItCannotRead) {
    // Good and unreadable entries are mixed: the wait is a word, translation_1 is a broken list
    // and translation_3 a bare number. Only the lives and translation_2 can take effect, and the
    // bad ones must not stop them.
    Files::Replace(dataDir() / "remote-tuning.json", R"({"lives_amount": 5, "extralife_waittime": "soon",
        "translation_1": "[1, 2", "translation_2": {"id": "menu_play", "en": "Go!", "de": "Los!"}, "translation_3": 7})");
    const struct {
        const char* services;
        int lives;
        const char* play;
    } cases[] = {{"device: {locale: en, reachable: true}", 5, "Go!"},
                 {"device: {locale: de, reachable: false}", 5, "Los!"},
                 {"onlineServices: {origin: Cached}", 2, "Play"},
                 {"device: {locale: en, reachable: true}\nonlineServices: {signInFails: true}", 2, "Play"}};
    for (const auto& [services, lives, play] : cases) {
        SCOPED_TRACE(services);
        Relaunch(services);
        StartRun();
        EXPECT_EQ(GameManager::instance->currentLifes(), lives);
        // The word soon cannot be read as a number, so the shipped 3 has to stay in the rows with
        // fresh values too.
        EXPECT_EQ(RemoteConfigManager::instance->extraLife_WaitTime, 3);
        EXPECT_EQ(Localization::Translate("menu_play"), play);
    }
}

TEST_F(StartUp, ThePartnersInterstitialsAreAskedForSoonAfterStartAndOnlyReadyOnesAreShown) {
    const auto launch = [this] {
        Boot();
        EXPECT_TRUE(RunUntil([] { return PartnerPromoManager::instance != nullptr; }));
        return PartnerPromoManager::instance;
    };
    // Adds up two yes-or-no answers, so the result is the number of placements ready, from 0 to 2.
    const auto ready = [] {
        const Sdk::IPartnerPromo& partner = Sdk::PartnerPromo();
        return partner.IsInterstitialAvailable("main_menu") + partner.IsInterstitialAvailable("game_over");
    };
    // Asked right after the start, before anything is ready. Nothing is shown, but the call itself
    // requests both placements again.
    launch()->OnShowInterstitialAd();
    EXPECT_EQ(CountLogged("no interstitials available to show"), 1);
    EXPECT_EQ(ready(), 2) << "each is asked for again";

    Relaunch();
    const Ref<PartnerPromoManager> promo = launch();
    // The first request comes 3 s after the start: at 2.9 s nothing is ready, and at 3.1 s both
    // are.
    RunFor(2.9f);
    EXPECT_EQ(ready(), 0);
    RunFor(0.2f);
    EXPECT_EQ(ready(), 2);
    // Showing one uses it up, so the count falls to 1 and the next call has to take the other
    // placement.
    promo->OnShowInterstitialAd();
    EXPECT_EQ(ready(), 1);
    promo->OnShowInterstitialAd();
    EXPECT_EQ(CountLogged("Show crosspromo: main_menu"), 1) << "the one shown first was not ready again";
    EXPECT_EQ(CountLogged("Show crosspromo: game_over"), 1);
}

TEST_F(StartUp, AReviewThatFailsOpensTheStorePageOnce) {
    // The number is how many store pages two presses must open: none if the review works, one for
    // each press if asking for it or launching it fails.
    const std::pair<const char*, std::size_t> cases[] = {
        {"{}", 0}, {"{requestFails: true}", 2}, {"{launchFails: true}", 2}};
    for (const auto& [review, pages] : cases) {
        Relaunch(fmt::format("storeReview: {}\nlinks: {{storeDetails: 'https://store.test/?id='}}", review));
        BootToMenu();
        for (int press = 0; press < 2; ++press) {
            Send("rate_clickevent");
            RunFor(1);
        }
        // The vector holds that many copies of the same address, and 0 makes it empty.
        EXPECT_EQ(Links::Opened(), std::vector<std::string>(pages, "https://store.test/?id=com.zavrolen.hollowpine"));
    }
}

}  // namespace
}  // namespace Game
