#include "game/game_test.h"

#include "app/options.h"
#include "engine/storage/stored_settings.h"
#include "game/ads/ads_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/setting_keys.h"
#include "game/flow/start_up.h"
#include "game/flow/transition_manager.h"
#include "game/player/player_controller.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/messages_manager.h"
#include "game/ui/ui_events_manager.h"
#include "support/gestures.h"

namespace Game {
namespace {

// Goes through fmt::format, so the doubled braces come out single and the lone {} takes the map's
// name.
constexpr char plainController[] = R"(
- name: Level
  GamePlayController: {{scene: {}, van_gameplay: /Van, enterAnimation: Arrival, leaveAnimation: Departure}}
  children:
    - {{name: Arrival, active: false, TimelinePlayer: {{duration: 4}}}}
    - {{name: Departure, active: false, TimelinePlayer: {{duration: 4}}}}
)";

// Appended as it stands and not used as a format string, so its braces are single; doubled ones
// would end up in the YAML.
constexpr char gameOverController[] = R"(
- name: Level
  GameplayControllerGameOver1: {scene: GAMEOVER1, gameOverCutScene: GameOver}
  children: [{name: GameOver, active: false, TimelinePlayer: {duration: 4}}]
)";

void Require(bool reached, std::string_view what) {
    if (!reached) throw std::runtime_error(fmt::format("the game did not get to {}", what));
}

}  // namespace

GameTest::GameTest() {
    Relaunch();
}

void GameTest::Relaunch(std::string_view services) {
    // A caller who brings a device block must set the locale in it, because adding ours would give
    // the YAML two device keys.
    const bool ownDevice = services.find("device:") != services.npos;
    WriteContent("test_services.yaml", fmt::format("{}\n{}", ownDevice ? "" : "device: {locale: en}", services));
    Restart([this](RuntimeOptions& options) { options.servicesFile = scratchDir() / "content/test_services.yaml"; });
    booted_ = false;
}

void GameTest::UseStandInMaps() {
    for (const GameScene map : AllEnumerators<GameScene>()) {
        if (map != GameScene::MENU) StandIn(map);
    }
}

void GameTest::StandIn(GameScene map, std::string_view objects, bool controller) {
    std::string scene = "- {include: scenes/stand_in/ground.yaml}\n";
    if (controller && map == GameScene::BARRIO) {
        scene += "- {include: scenes/stand_in/home.yaml}\n";
    } else if (controller) {
        scene += map == GameScene::GAMEOVER1 ? gameOverController : fmt::format(plainController, NameOf(map));
    }
    const std::string name = Scenes::ByIndex(GameManager::GetSceneID(map)).name;
    // The objects continue the same YAML list, so their dashes must start in the first column.
    WriteContent(fmt::format("scenes/{}.yaml", name), fmt::format("{}\n{}\n", scene, objects));
}

void GameTest::Boot() {
    // The exchange reads and sets the flag at once, so a second Boot returns without a step until
    // Relaunch clears it.
    if (std::exchange(booted_, true)) return;
    App::Start({});
    Step();
}

void GameTest::BootToMenu() {
    // An age the test has stored itself is kept.
    if (!AgePopup::IsAgeStored()) StoredSettings::SetInt(SettingKeys::age, 30);
    Boot();
    Require(Reaches(BuildIndex::menu), "the menu");
}

void GameTest::StartRun(GameScene map, GameMode mode) {
    BootToMenu();
    GameManager::instance->SetSettingsValue(CheckBoxType::TUTORIAL, withTutorial);
    GameManager::instance->OnChangeSelectedGameMode(mode);
    FirstMenuController::instance->OnLoadGame(0);
    Require(Reaches(BuildIndex::firstMap), "the first map");
    if (!withGhostAds) AdsManager::instance->OnStopGhostModeAds();
    // The run begins in BARRIO whatever was asked for, so PARQUE, say, is reached by a second
    // load.
    if (map != GameScene::BARRIO) TravelTo(map);
}

void GameTest::TravelTo(GameScene map) {
    // Goes empty once the old map's controller is destroyed. Without that condition the wait below
    // could end at once, in the map being left.
    const Ref<GamePlayController> left = GamePlayController::instance;
    left->OnNewLocationSelected(map);
    const bool arrived = RunUntil([&] {
        if (GameUIManager::instance->skipIntroButton->active()) Send("skipcutscene_clickbutton");
        return !left && PlayerController::instance->canMove && !TransitionManager::instance->loading;
    });
    Require(arrived, NameOf(map));
}

void GameTest::QuitToMenu() {
    Send("pause_clickbutton");
    Send("pause_backtomenu");
    Require(Reaches(BuildIndex::menu), "the menu");
}

bool GameTest::Reaches(int buildIndex, float limitSeconds) {
    return RunUntil(
        [buildIndex] {
            return Scenes::Current().buildIndex == buildIndex && !TransitionManager::instance->loading &&
                   !Time::IsHeld();
        },
        limitSeconds);
}

void GameTest::Send(std::string_view eventKey) {
    UIEventsManager::instance->OnClickedUI(eventKey);
}

// Unlike Send, this needs the widget to be pressable; a failed check is recorded and the click is
// still pushed.
void GameTest::Click(const SceneObject& widget) {
    Step();
    EXPECT_TRUE(Ui::CanPress(widget)) << widget.Path();
    Testing::PushClick(Testing::MiddleOf(widget));
    Step(Testing::gestureFrames);
}

std::string GameTest::Toast() {
    const MessagesManager& toast = *MessagesManager::instance;
    return toast.msgContent->active() ? toast.messageText->text() : "";
}

}  // namespace Game
