/*
 * Plays whole stretches of a run, from arrival on a map through travel, capture, extra lives and
 * advertisements to the ending or game over, and then the tutorial on top of it. The tests push
 * the game with button events or direct calls on its controllers, let time pass, and read the HUD,
 * the toast line and the current scene. Each map change replaces the GamePlayController, while
 * GameManager and PuzlesManager carry lives and solved puzzles across. A test that must notice a
 * change therefore keeps a Ref to the old controller and waits until it tests false.
 */
#include "ads/ads_contracts.h"
#include "engine/audio/music.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/storage/stored_settings.h"
#include "game/ads/extra_life.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/music_manager.h"
#include "game/flow/transition_manager.h"
#include "game/flow/tutorial_controller.h"
#include "game/game_test.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/weapons.h"
#include "game/maps/gameplay_controller_neighborhood.h"
#include "game/player/player_controller.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/joystick.h"
#include "game/ui/messages_manager.h"
#include "game/ui/select_map_window_controller.h"
#include "game/world/puzles_manager.h"
#include "game/world/use_animation_action.h"
#include "game/world/vesk_diary.h"
#include "support/gestures.h"

namespace Game {
namespace {

using Localization::Translate;

class Level : public GameTest {
protected:
    Level() { UseStandInMaps(); }

    static GamePlayController& level() { return *GamePlayController::instance; }
    static PlayerController& player() { return *PlayerController::instance; }
    static GameUIManager& hud() { return *GameUIManager::instance; }
    static PuzleItemBehaviour& Item(PuzleItemName name) {
        return *InteractableItemsManager::instance->GetPuzleItem(name);
    }
    static bool Offered() { return RI_AdsManager::instance->extralifeRI->object().active(); }

    // The item is switched on first, so that one the run keeps inactive can be taken as well. The
    // half second lets the effects of the pick-up settle before the next step.
    void Take(PuzleItemName name) {
        Item(name).object().SetActive(true);
        Item(name).OnTakeItem();
        RunFor(0.5f);
    }

    // The attack has to start before the catch is reported, as the two calls are halves of one
    // capture. What follows, an offer of a life or game over, takes further time that the caller
    // must let pass.
    void GetCaught() {
        level().OnStartGetAttacked();
        level().OnGetCatched();
    }

    // Works on the map window's own button, so the window must have been opened through READ_MAP
    // first.
    void Choose(GameScene map) { Click(*SelectMapWindowController::instance->GetMapData(map)->item->button); }
};

TEST_F(Level, TravelPlaysBothCutScenesAndSkippingShortensEach) {
    StartRun();
    // The first pass travels to ALMACEN and watches both cut-scenes; the second leaves from there
    // for PARQUE and skips both.
    for (const bool skip : {false, true}) {
        const Ref<GamePlayController> left = level();
        const double start = Time::Now();
        left->OnNewLocationSelected(skip ? GameScene::PARQUE : GameScene::ALMACEN);
        EXPECT_EQ(left->gameplayState(), GameplayState::Ending);
        EXPECT_FALSE(hud().gameUIContent->active());
        if (skip) Send("skipcutscene_clickbutton");
        ASSERT_TRUE(RunUntil([&] { return !left; }));
        EXPECT_NEAR(Time::Now() - start, skip ? 2 : 4, 0.1);

        EXPECT_EQ(level().gameplayState(), GameplayState::Starting);
        if (skip) Send("skipcutscene_clickbutton");
        ASSERT_TRUE(RunUntil([] { return level().gameplayState() == GameplayState::Playing; }));
        // Still counted from the departure. Watched, it is 4 s to leave and 4 s to arrive, so 8;
        // skipped, 2 s to leave and next to nothing to arrive, so still 2 within the tolerance.
        EXPECT_NEAR(Time::Now() - start, skip ? 2 : 8, 0.2);
        RunFor(0.2f);
        EXPECT_TRUE(player().canMove);
        EXPECT_TRUE(VeskBehaviour::instance->object().active());
        EXPECT_FALSE(GameManager::instance->travelling);
        EXPECT_FALSE(hud().skipIntroButton->active());
    }
}

TEST_F(Level, TheMapRefusesAChasedPlayerAndAnyoneGoingHomeWithoutTheKeys) {
    StartRun(GameScene::PARQUE);
    const Ref<SceneObject> window = SelectMapWindowController::instance->window;
    // A player who knows of the pursuer is turned away before the window opens. Once the flag is
    // cleared, the same call opens it and takes the player's movement away until the window is
    // left.
    player().knowFollowedByEnemie = true;
    level().OnMakePuzleAction(PuzleName::READ_MAP, false);
    EXPECT_FALSE(window->active());
    EXPECT_EQ(Toast(), Translate("message_vesknear"));

    player().knowFollowedByEnemie = false;
    level().OnMakePuzleAction(PuzleName::READ_MAP, false);
    RunFor(0.5f);
    EXPECT_FALSE(player().canMove);
    // Choosing home without the keys leaves the window open with a message, so another map can
    // still be picked or the window closed.
    Choose(GameScene::BARRIO);
    EXPECT_TRUE(window->active());
    EXPECT_EQ(Toast(), Translate("message_needcagekey"));
    Send("mapselection_back");
    EXPECT_TRUE(player().canMove);
}

TEST_F(Level, AToastOverAWindowCoversNoneOfItsWritingOnAnyShapeOfScreen) {
    StartRun(GameScene::PARQUE);
    const SceneObject& line = *MessagesManager::instance->msgContent;
    // Two rectangles are apart when one ends before the other begins on at least one axis. Edges
    // that just touch count as apart: a toast from y = 600 up clears a text that ends at y = 600.
    const auto apart = [](const Rect& a, const Rect& b) {
        return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
    };
    const auto expectClear = [&](const SceneObject& window) {
        const Rect toast = Ui::ScreenRect(line);
        // An empty text draws nothing and may lie under the toast, but a control is checked even
        // if it has no writing.
        for (const Ref<Text>& text : window.GetAllBelow<Text>()) {
            if (!text->text().empty()) EXPECT_TRUE(apart(toast, Ui::ScreenRect(text->object()))) << text->text();
        }
        for (const Ref<Control>& control : window.GetAllBelow<Control>())
            EXPECT_TRUE(apart(toast, Ui::ScreenRect(control->object()))) << control->object().Path();
    };
    const struct {
        Ref<SceneObject> window;
        std::function<void()> open;
        const char* close;
    } windows[] = {
        {SelectMapWindowController::instance->window, [&] { level().OnMakePuzleAction(PuzleName::READ_MAP, false); },
         "mapselection_back"},
        {VeskDiaryWindowController::instance->window, [] { VeskDiaryWindowController::instance->ShowWindow(); },
         "closediary_clickevent"},
    };
    // These give shapes of 4:3, 16:9 and 21:9, from nearly square to very wide, and each is tried
    // with each language because the length of the wording changes the size of the texts.
    for (const IVec2 screen : {IVec2(1024, 768), IVec2(1280, 720), IVec2(1680, 720)}) {
        Input::Push(Raw::Resize{screen});
        for (const Language language : AllEnumerators<Language>()) {
            Localization::SetLanguage(language);
            for (const auto& [window, open, close] : windows) {
                SCOPED_TRACE(
                    fmt::format("{} at {}x{} in {}", window->parent()->name, screen.x, screen.y, NameOf(language)));
                open();
                RunFor(0.5f);
                // The longest that follows the player onto the route map, in the tutorial.
                MessagesManager::instance->ShowLocalizedMessage("tutorial_message_11_2", 10);
                Step(2);
                // Stops here if the toast is not up, since measuring a line without its message
                // would prove nothing about overlap.
                ASSERT_EQ(Toast(), Translate("tutorial_message_11_2"));
                expectClear(*window);
                Send(close);
                Step(2);
                // Screen y grows upwards, so with the window closed the line must lie in the top
                // quarter: above 540 on a screen 720 high.
                EXPECT_GT(Ui::ScreenRect(line).min.y, Screen::Size().y * 0.75f) << "back at the top over the world";
                // The toast was asked to last ten seconds and would otherwise run on into the next
                // window's pass.
                MessagesManager::instance->ForceHideMessage();
            }
        }
    }
}

TEST_F(Level, TheSpareKeysBringTheEndingAndTheNextRunStartsAfresh) {
    StartRun(GameScene::ALMACEN);
    // The spare keys are what lets the map window accept BARRIO; without them the same choice is
    // refused with a message. Going home with them plays the ending instead of an ordinary
    // arrival.
    Take(PuzleItemName::LLAVES_REPUESTO);
    level().OnMakePuzleAction(PuzleName::READ_MAP, false);
    RunFor(0.5f);
    Choose(GameScene::BARRIO);
    ASSERT_TRUE(Reaches(BuildIndex::firstMap));
    EXPECT_FALSE(player().object().active());
    EXPECT_FALSE(Named("VeskItems").active()) << "the ending hangs Vesk's hat and lantern up in view";
    ASSERT_TRUE(RunUntil([] { return Named("VeskItems").active(); }, 40));
    // The moment the hat and lantern appear is the reference for the check below, which wants the
    // closing window 3 s later.
    const double hungUp = Time::Now();

    const CompleteGameWindowController& window = *CompleteGameWindowController::instance;
    ASSERT_TRUE(RunUntil([&] { return window.window->active(); }, 40));
    EXPECT_NEAR(Time::Now() - hungUp, 3, 0.1) << "the window follows them";
    // The way back is held off when the window first appears, so the test waits ten seconds before
    // it clicks the button.
    EXPECT_FALSE(window.backButton->active());
    RunFor(10);
    EXPECT_TRUE(window.rateButton->active());
    EXPECT_EQ(Camera::Main()->object().Path(), "Camera") << "the last shot outlives its timeline";
    Click(*window.backButton);

    // The ending switched the player off and hid Vesk's things for a while, so a new run has to
    // start with movement, empty hands and those things in view.
    StartRun();
    EXPECT_TRUE(player().canMove);
    EXPECT_FALSE(player().carryingItem);
    EXPECT_TRUE(Named("VeskItems").active());
}

TEST_F(Level, EachWatchedVideoBuysOneLifeUntilNoneIsLeft) {
    StartRun();
    const RI_Behaviour& offer = *RI_AdsManager::instance->extralifeRI;
    const Ref<GamePlayController> home = level();
    GetCaught();
    // Each figure is read in the middle of its second, at 0.5, 1.5 and 2.5 s after the capture, so
    // that a small shift in timing can't land on the change from one to the next.
    for (const char* left : {"3", "2", "1"}) {
        RunFor(0.5f);
        EXPECT_EQ(offer.countdownText->text(), Translate("extralife_countdown", left));
        RunFor(0.5f);
    }
    // Nobody touches the offer: when the countdown runs out, its video plays by itself and the
    // reward reloads the map.
    ASSERT_TRUE(RunUntil([&] { return !home; }));
    EXPECT_EQ(GameManager::CurrentScene(), GameScene::BARRIO) << "caught at home, the child starts there again";
    EXPECT_FALSE(Offered());
    RunFor(5);

    TravelTo(GameScene::PARQUE);
    // The second life is bought through the other kind of advertisement, which must report its own
    // placement. Caught away from home, the child wakes in the shed, and the two lives of a run
    // are now spent.
    RI_AdsManager::instance->extralifeRI->useRewardedInterstitial = true;
    GetCaught();
    ASSERT_TRUE(Reaches(BuildIndex::shed));
    EXPECT_EQ(container().Resolve<IAdsRVDisplayer>().LastDisplayedPlacement(), "EXTRALIFE_RI");
    EXPECT_FALSE(Offered());
    EXPECT_EQ(GameManager::instance->currentLifes(), 0);
    RunFor(2);

    // With no life left there is nothing to offer, so the capture leads straight to the game-over
    // window. A new run from the menu restores both lives.
    GetCaught();
    EXPECT_FALSE(Offered());
    ASSERT_TRUE(RunUntil([] { return GameOverWindowController::instance->window->active(); }));
    Send("gameover_backtomenu");
    StartRun();
    EXPECT_EQ(GameManager::instance->currentLifes(), 2);
    EXPECT_FALSE(GameOverWindowController::instance->window->active());
}

TEST_F(Level, TheScreenBetweenMapsSaysWhereTheVanGoesOrThatTheChildWasCaught) {
    // Looks up the message before the map goes and reads it just after, so the object must outlive
    // the map it covers. A hidden message yields "(none)", which keeps it distinct from one that
    // is shown but empty.
    const auto lineWhileLeaving = [this] {
        const SceneObject& message = Named("Transition/Content/Faded/Message");
        const Ref<GamePlayController> left = level();
        EXPECT_TRUE(RunUntil([&] { return !left; }));
        return message.active() ? message.Require<Text>().text() : "(none)";
    };
    StartRun();
    level().OnNewLocationSelected(GameScene::PARQUE);
    EXPECT_EQ(lineWhileLeaving(), Translate("message_nextscene", Translate("map_name_parque")));
    ASSERT_TRUE(Reaches(GameManager::GetSceneID(GameScene::PARQUE)));
    // Lets the arrival finish, so that the capture falls into normal play.
    RunFor(5);
    GetCaught();
    EXPECT_EQ(lineWhileLeaving(), Translate("message_captured"));
    ASSERT_TRUE(Reaches(BuildIndex::shed));
    RunFor(8);
    // Marks all lives as used without sitting through the videos, so the next capture leads to the
    // game-over map.
    GameManager::instance->extraLifeUsedAmount = GameManager::instance->totalLifeAmount;
    GetCaught();
    EXPECT_EQ(lineWhileLeaving(), "(none)") << "the game-over map tells it itself";
}

TEST_F(Level, TheShedsArrivalFitsHowTheChildCameAndEachCaptureBringsTheCrowbarBack) {
    // A shed reduced to what its controller refers to: one empty Part fills most of the
    // references, the door is real, and Arrival is a timeline of 7 s against which the arrivals
    // below are timed.
    StandIn(GameScene::CASETA, R"(
- name: Level
  GameplayControllerCaseta:
    {scene: CASETA, van_gameplay: /Van, enterAnimation: Arrival, puerta_caseta: ShedDoor, joinCablesAction: Part,
     cablesSeparados: Part, cablesJuntos: Part, cristalesRotosVentana: Part, cristalEnteroVentana: Part,
     cristales_detalle: Part, windowJumpAction: Part, breakWindowAction: Part, tablasMaderaVentana: Part,
     hint_removeNailsPuzle: Part, hint_breakCasetaWindowPuzle: Part, hint_joinCablesPuzle: Part}
  children:
    - {name: Part}
    - {name: ShedDoor, at: [9, 1, 9], BoxCollider: {size: 1}, Door: {}}
    - {name: Arrival, active: false, TimelinePlayer: {duration: 7}})",
            false);
    StartRun();
    // Measures from the moment the old map is gone until the player can move, so the time taken to
    // leave doesn't count.
    const auto arrivalSeconds = [&] {
        const Ref<GamePlayController> left = level();
        EXPECT_TRUE(RunUntil([&] { return !left; }));
        const double start = Time::Now();
        EXPECT_TRUE(RunUntil([] { return player().canMove; }));
        return Time::Now() - start;
    };
    level().OnNewLocationSelected(GameScene::CASETA);
    EXPECT_NEAR(arrivalSeconds(), 3.25, 0.2);
    GetCaught();
    // The first capture skips the opening 5 s of the 7 s timeline, leaving 2. Arriving by van
    // above took 3.25 s and didn't depend on the timeline's length.
    EXPECT_NEAR(arrivalSeconds(), 7 - 5, 0.2);
    EXPECT_FALSE(Item(PuzleItemName::PALANCA).object().active());

    // With both shed puzzles solved and the crowbar carried off to the park, the next capture
    // plays the full 7 s and puts the crowbar back in the shed.
    PuzlesManager::instance->OnCompletePuzle(PuzleName::JOIN_CABLES);
    PuzlesManager::instance->OnCompletePuzle(PuzleName::BREAK_CASETA_WINDOW);
    Take(PuzleItemName::PALANCA);
    TravelTo(GameScene::PARQUE);
    GetCaught();
    EXPECT_NEAR(arrivalSeconds(), 7, 0.2);
    EXPECT_TRUE(Item(PuzleItemName::PALANCA).object().active()) << "it was dropped in the park";
}

TEST_F(Level, AnOfferWithoutARewardWaitsForItsCloseButton) {
    // Five ways to end without a reward. "refused" acts during the countdown and "closed early"
    // shuts a playing video; the other three are faults handed to the advertisement service at
    // launch, so each pass needs its own relaunch.
    for (const std::string way : {"refused", "closed early", "showError", "neverOpens", "noFill"}) {
        SCOPED_TRACE(way);
        const bool faulty = way != "refused" && way != "closed early";
        Relaunch(faulty ? "adMediation: {rewarded: {fault: " + way + "}}" : "");
        StartRun();
        GetCaught();
        // One second is still within the countdown of three, so the refusal comes before any
        // video. Four seconds are past it, when a video that can open is playing.
        RunFor(way == "refused" ? 1 : 4);
        if (way == "closed early") Click(Named("HouseCard/Close"));
        if (way != "refused") RunFor(15);

        ASSERT_TRUE(Offered());
        Click(RI_AdsManager::instance->extralifeRI->closeButton->object());
        EXPECT_TRUE(Reaches(BuildIndex::gameOver));
        // An attempt to show counts even if it fails or never opens. It stays 0 when the player
        // refused in time or no video was ever available.
        EXPECT_EQ(container().Resolve<IAdsManager>().DisplayedRVAmount(), way == "refused" || way == "noFill" ? 0 : 1);
    }
}

TEST_F(Level, AVideoFinishesAnInteractionOrRefillsAWeaponOnlyWhenWatchedToTheEnd) {
    // The office door is 0.1 thick and centred at z = 1.2, so it starts 1.15 in front of a player
    // standing at (10, 0, 0).
    StandIn(GameScene::ALMACEN, R"(
- name: Office
  at: [10, 1, 1.2]
  BoxCollider: {size: [2, 2, 0.1]}
  Door: {startingState: CLOSED_WITH_KEY, containerKey: LLAVE_GUARDA, canCompleteWithRV: true, interactionName: office})");
    StartRun(GameScene::ALMACEN);
    std::vector<std::string> sold;
    // Records placement and detail for each paid video, to show below that the sale names the door
    // or weapon it was for.
    container().Resolve<Zavrolen::Monetization::Ads::IAdsRVCallbacks>().OnRVRewardAdPayReceivedEvent.Subscribe(
        this, [&](const auto& video) { sold.push_back(video.placementName + " " + video.info); });
    Take(PuzleItemName::TIRACHINAS);
    auto& slingshot = dynamic_cast<WeaponBehaviour&>(Item(PuzleItemName::TIRACHINAS));
    player().PlaceAt({10, 0, 0});
    // Turns the view straight along z, at the door, since completing an interaction by video needs
    // one to be aimed at.
    SimpleSmoothMouseLook::instance->desiredX = 0;
    RunFor(1);

    // The first round closes each video after a second, the second lets it run out. In that order
    // the first must leave the door locked and the ammunition at 3 for the second to start from.
    for (const bool watched : {false, true}) {
        for (const char* button : {"complete_interact_clickbutton", "rechargeshoot_clickbutton"}) {
            Send(button);
            RunFor(1);
            if (!watched) Click(Named("HouseCard/Close"));
            RunFor(6);
        }
        EXPECT_EQ(PuzlesManager::instance->IsCompleted(PuzleName::GUARD_ROOM_OPEN), watched);
        // The reward sets the ammunition to 5 rather than adding to it: here it starts from 3, and
        // in the loading test below from 0, with the same result.
        EXPECT_EQ(slingshot.municion, watched ? 5 : 3);
    }
    EXPECT_THAT(sold, testing::IsSupersetOf({"COMPLETE_INTERACTION OFFICE", "RECHARGE_WEAPON TIRACHINAS"}));
}

TEST_F(Level, WithNoVideoToBeHadAnEmptyWeaponGetsWhatARunStartsWith) {
    // Three ways to have no video: the service doesn't start, it has nothing to show, or it lacks
    // rewarded videos altogether. The player must not be left with an empty weapon in any of them.
    for (const char* services : {"adMediation: {startFails: true}", "adMediation: {rewarded: {fault: noFill}}",
                                 "adMediation: {rewarded: {fault: absent}}"}) {
        SCOPED_TRACE(services);
        Relaunch(services);
        StartRun(GameScene::ALMACEN);
        for (const auto [name, startingAmount] :
             {std::pair(PuzleItemName::TIRACHINAS, 3), std::pair(PuzleItemName::PISTOLA_PINTURA, 10)}) {
            Take(name);
            auto& weapon = dynamic_cast<WeaponBehaviour&>(Item(name));
            // Fires exactly the starting amount, 3 or 10, so the weapon is empty and the HUD swaps
            // the shoot button for the reload button. The free refill has to bring both back to
            // where they were.
            for (int shot = 0; shot < startingAmount; ++shot) Send("shoot_clickbutton");
            ASSERT_TRUE(hud().rechargeWeaponVideoButton->active());
            Send("rechargeshoot_clickbutton");
            RunFor(1);
            EXPECT_EQ(weapon.municion, startingAmount);
            EXPECT_TRUE(hud().shootButton->active() && !hud().rechargeWeaponVideoButton->active());
        }
    }
}

TEST_F(Level, WhileTheVideoLoadsReloadingSaysSoAndWaitsForItRatherThanRefillingForFree) {
    // Pressed at 40 s, some 5 s before the first video has loaded, or failed to.
    constexpr double pressedAt = 40;
    const struct {
        const char* rewarded;
        int ammunition;
        const char* toast;
    } cases[] = {
        {"{loadSeconds: 45}", 5, ""},
        {"{loadSeconds: 45, fault: noFill}", 3, ""},
        {"{loadSeconds: 100}", 0, "message_video_later"},
    };
    for (const auto& [rewarded, ammunition, toast] : cases) {
        SCOPED_TRACE(rewarded);
        Relaunch(fmt::format("adMediation: {{rewarded: {}}}", rewarded));
        StartRun(GameScene::ALMACEN);
        Take(PuzleItemName::TIRACHINAS);
        auto& slingshot = dynamic_cast<WeaponBehaviour&>(Item(PuzleItemName::TIRACHINAS));
        for (int shot = 0; shot < 3; ++shot) Send("shoot_clickbutton");
        ASSERT_TRUE(RunUntil([&] { return Time::RealNow() >= pressedAt; }));
        // Makes sure the press below really meets a video that is still loading; otherwise the
        // case would test an ordinary reload.
        ASSERT_TRUE(container().Resolve<IAdsManager>().IsRVLoading());

        Send("rechargeshoot_clickbutton");
        RunFor(0.5f);
        EXPECT_EQ(slingshot.municion, 0);
        EXPECT_EQ(Toast(), Translate("message_video_coming"));
        // A second press while the first is waiting must neither hand out a free refill nor upset
        // the wait.
        Send("rechargeshoot_clickbutton");
        // Brings the clock to about 52.5 s. A video loaded at 45 s has then been watched, giving
        // 5; one that failed at 45 s gives the free 3; one due at 100 s is no longer waited for,
        // leaving 0 and advice to try later.
        RunFor(12);
        EXPECT_EQ(slingshot.municion, ammunition);
        EXPECT_EQ(Toast(), *toast ? Translate(toast) : "");
    }
}

TEST_F(Level, OnlyTheExtremeModeIsFogged) {
    for (const GameMode mode : {GameMode::EXTREME, GameMode::HARD}) {
        StartRun(GameScene::PARQUE, mode);
        const bool fogged = mode == GameMode::EXTREME;
        EXPECT_EQ(Atmosphere::Current().fog, fogged);
        EXPECT_EQ(Camera::Main()->farClip, fogged ? 15 : 300);
        hud().OnStartInGameCutscene(false);
        // A cut-scene looks from further away, so in fog the view reaches 45 instead of 15, while
        // without fog it stays at 300.
        EXPECT_EQ(Camera::Main()->farClip, fogged ? 45 : 300);
        QuitToMenu();
    }
}

TEST_F(Level, LosingTheFocusPausesOnlyWhileThePauseButtonShows) {
    StartRun();
    // Takes the focus away and gives it back, then asks whether the game is still paused, as
    // regaining the focus must not resume it.
    const auto pausesInBackground = [&] {
        for (const bool focused : {false, true}) Input::Push(Raw::Focus{focused});
        Step(2);
        return GameplayPauseController::instance->paused;
    };
    // The two cases that must not pause come first, because the last one leaves the game paused
    // with time at zero.
    hud().OnStartInGameCutscene(false);
    EXPECT_FALSE(pausesInBackground());
    hud().OnExitCinematic(false);
    Send("hints_clickopen");
    EXPECT_FALSE(pausesInBackground());
    Send("hints_clickclose");
    EXPECT_TRUE(pausesInBackground());
    EXPECT_EQ(Time::Scale(), 0);
}

TEST_F(Level, PausingDuringTheFadeInClearsTheScreen) {
    BootToMenu();
    Send("playsettings_clickplay");
    // Acts as soon as the new map's controller exists, while the fade still covers the screen. The
    // fade must then finish although the pause has stopped the game.
    ASSERT_TRUE(RunUntil([] { return bool(GamePlayController::instance); }));
    Send("pause_clickbutton");
    EXPECT_TRUE(Reaches(BuildIndex::firstMap, 3));
}

TEST_F(Level, TheMapsMusicComesAndGoesButAChasePlaysThrough) {
    StartRun();
    MusicManager& music = *MusicManager::instance;
    ASSERT_TRUE(RunUntil([] { return Music::Volume() == 0; }, 30));
    music.OnStartChaseMusic();
    RunFor(1);
    // RunUntil returning false is the success here: in 70 s, far longer than the map's own track
    // plays, the chase music neither drops below half volume nor gives way.
    EXPECT_FALSE(RunUntil([] { return Music::Volume() < 0.5f || Music::Current() != "Chase"; }, 70));

    music.OnFinishChaseMusic();
    EXPECT_EQ(Music::Current(), "Game");
    // After the chase the map's track holds for at least 19 s, falls silent within the next 13,
    // and is back at half volume within 31 more.
    EXPECT_FALSE(RunUntil([] { return Music::Volume() < 0.5f; }, 19));
    EXPECT_TRUE(RunUntil([] { return Music::Volume() == 0; }, 13));
    EXPECT_TRUE(RunUntil([] { return Music::Volume() == 0.5f; }, 31));
}

TEST_F(Level, OneToastShowsAtATime) {
    StartRun();
    MessagesManager& toast = *MessagesManager::instance;
    // The arguments are key, duration and delay. "first" would be due at 1 s, but the later
    // request replaces it while it waits, so nothing shows at 1.5 s and "second" is up at 2.5 s.
    toast.ShowLocalizedMessage("first", 2, 1);
    toast.ShowLocalizedMessage("second", 2, 2);
    RunFor(1.5f);
    EXPECT_EQ(Toast(), "");
    RunFor(1);
    EXPECT_EQ(Toast(), "second");

    toast.ShowLocalizedMessage("lasting", MessagesManager::untilHidden);
    RunFor(20);
    EXPECT_EQ(Toast(), "lasting");
    // Hiding drops the waiting message along with the one on show: due after 0.1 s, it still
    // hasn't appeared at 0.5 s.
    toast.ShowLocalizedMessage("waiting", 2, 0.1f);
    toast.ForceHideMessage();
    RunFor(0.5f);
    EXPECT_EQ(Toast(), "");
}

TEST_F(Level, TheStickFollowsAFingerWithinItsSquareAtAnyScreenSize) {
    StartRun();
    Input::SetTouchMode(player().mobileInput = true);
    for (const float stickSize : {0.5f, 1.25f}) {
        SCOPED_TRACE(stickSize);
        GameManager::instance->SetSettingsValue(SliderType::JOYSTICK, stickSize);
        Input::Push(Raw::Resize{{2560, 1440}});
        Step(2);
        const Transform& knob = Joystick::instance->transform();
        const Rect pad = Ui::ScreenRect(*hud().joystick);
        // Measured after the new stick size and screen size have taken effect, since both move the
        // knob's place on screen.
        const Vec2 rest = Testing::MiddleOf(knob.object());
        Testing::PushFinger(0, TouchPhase::Began, rest);
        Step();
        Testing::PushFinger(0, TouchPhase::Moved, rest + Vec2(30, -20));
        Step(2);
        EXPECT_LT(glm::distance(Testing::MiddleOf(knob.object()), rest + Vec2(30, -20)), 2) << "under the finger";
        // Each axis is limited by itself: 900 to the right stops at the square's edge, 100 in
        // local units, while the 45 downwards is still followed in full. A circular limit would
        // have shortened both.
        Testing::PushFinger(0, TouchPhase::Moved, rest + Vec2(900, -45));
        Step(2);
        EXPECT_EQ(knob.localPosition().x, 100) << "at the edge of its square";
        EXPECT_NEAR(Testing::MiddleOf(knob.object()).y, rest.y - 45, 2);
        EXPECT_TRUE(pad.Contains(Testing::MiddleOf(knob.object()))) << "still on its pad";
        Testing::PushFinger(0, TouchPhase::Ended, rest);
        Step(2);
        EXPECT_EQ(knob.localPosition(), Vec3(0));
    }
}

// Adds the tutorial to the runs that Level starts. The flag is set in the constructor, so it holds
// before a test calls StartRun; a test can clear it to start a plain run later.
class Tutorial : public Level {
protected:
    Tutorial() { withTutorial = true; }

    /// The step has come, and shows that message.
    void Expect(TutorialStepName step, const char* message) {
        // A fatal failure leaves this helper but not the test that called it, so later steps still
        // run and report; the step's name in each message tells which one went wrong.
        ASSERT_TRUE(RunUntil([&] { return TutorialController::IsAtStep(step); })) << NameOf(step);
        RunFor(1.5f);
        EXPECT_EQ(Toast(), Translate(message)) << NameOf(step);
    }

    // Expects a run standing at LOOK_AROUND: turning the view ends that step, and opening the
    // window ends the next. It returns with SEARCH_ROPE current and its message showing.
    void OpenTheWindow() {
        SimpleSmoothMouseLook::instance->OnStartOrbit();
        Expect(TutorialStepName::OPEN_WINDOW, "tutorial_message_2_desktop");
        level().OnMakePuzleAction(PuzleName::OPEN_START_ROOM_WINDOW, false);
        Expect(TutorialStepName::SEARCH_ROPE, "tutorial_message_3_desktop");
    }
};

TEST_F(Tutorial, TheWorldEndsEachOfTheTwelveSteps) {
    using enum TutorialStepName;
    StandIn(GameScene::BARRIO, R"(
- name: DogHouse
  at: [10, 0, 0]
  layer: Volume
  BoxCollider: {size: 2, trigger: true}
  HiddingPlaceBehaviour: {camPosition: ., enemiePositionToDiscover: .})");
    StartRun();
    Expect(LOOK_AROUND, "tutorial_message_1_desktop");
    // While looking around is being taught, the player can neither walk nor pause, and the map
    // isn't there to be found. Opening the window gives back the first two.
    EXPECT_FALSE(player().canMove || hud().pauseButton->active() || Item(PuzleItemName::MAP).object().active());
    OpenTheWindow();
    EXPECT_TRUE(player().canMove && hud().pauseButton->active());

    Take(PuzleItemName::ROPE);
    Expect(USE_ROPE, "tutorial_message_4");
    level().OnUsePuzleItem(PuzleName::PLACE_ROPE, false);
    Expect(USE_WINDOW_ROPE, "tutorial_message_5");
    Named("RopeClimb").Require<UseAnimationAction>().Interact();
    Expect(ON_REACH_FLOOR, "tutorial_message_7");
    EXPECT_LT(glm::distance(Flat(player().transform().position()), Vec3(-20, 0, 5)), 0.1f);

    // Puts the player inside the dog house's trigger, which reaches from x = 9 to 11, so that the
    // hide button has a place to act on.
    player().PlaceAt({10, 0, 0});
    Expect(HIDE, "tutorial_message_8_desktop");
    Send("hide_clickbutton");
    Expect(UNHIDE, "tutorial_message_9_desktop");
    Send("hide_clickbutton");
    Expect(TAKE_MAP, "tutorial_message_10");
    EXPECT_TRUE(Item(PuzleItemName::MAP).object().active());
    EXPECT_FALSE(VeskBehaviour::instance->object().active());

    Take(PuzleItemName::MAP);
    Expect(PLACE_MAP, "tutorial_message_11");
    // Vesk stays away until the map is taken, so the lessons on hiding can't be cut short by a
    // real chase.
    EXPECT_TRUE(VeskBehaviour::instance->object().active());
    level().OnUsePuzleItem(PuzleName::PLACE_MAP, false);
    Expect(FIRST_TRAVEL, "tutorial_message_11_2");
    EXPECT_FALSE(hud().hintsButton->active());

    // Skipped, the arrival ends the last step before the tutorial is told to resume.
    TravelTo(GameScene::PARQUE);
    RunFor(3);
    EXPECT_EQ(Toast(), Translate("tutorial_message_12_desktop"));
    EXPECT_TRUE(hud().hintsButton->active());
    EXPECT_EQ(StoredSettings::GetInt("tutorial_completed"), 1);
    EXPECT_FALSE(GameManager::instance->tutorialEnabled);
    TutorialController::instance->OnEndStep(FIRST_TRAVEL);
}

TEST_F(Tutorial, AStepOutOfOrderChangesNothingAndAnAbandonedTutorialLeavesNoTrace) {
    StartRun();
    // TAKE_MAP is not the current step, so its end is reported as an error and ignored.
    // OpenTheWindow then succeeds, which shows that the tutorial still stood at its first step.
    TutorialController::instance->OnEndStep(TutorialStepName::TAKE_MAP);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("Ha terminado un paso del tutorial que no tocaba"));
    OpenTheWindow();
    QuitToMenu();
    EXPECT_EQ(Toast(), "");

    // Going through the opening steps again proves that the abandoned run left no progress behind.
    StartRun();
    OpenTheWindow();
    QuitToMenu();

    withTutorial = false;
    StartRun();
    EXPECT_TRUE(player().canMove && hud().hintsButton->active() && hud().crawlButton->active());
}

TEST_F(Tutorial, TheStepsMessageComesBackAfterAnotherMessageACutSceneOrACapture) {
    using enum TutorialStepName;
    StartRun();
    OpenTheWindow();
    const std::string search = Translate("tutorial_message_3_desktop");
    MessagesManager::instance->ShowLocalizedMessage("message_too_high", 10);
    RunFor(1);
    EXPECT_EQ(Toast(), Translate("message_too_high"));
    RunFor(10);
    EXPECT_EQ(Toast(), search) << "after another message";

    hud().OnStartInGameCutscene(false);
    RunFor(1);
    EXPECT_EQ(Toast(), "");
    hud().OnExitCinematic(false);
    RunFor(1);
    EXPECT_EQ(Toast(), search) << "after a cut-scene";

    // Ends each step from SEARCH_ROPE up to the one before PLACE_MAP without playing it. This
    // leans on the enumerators standing in the order of the steps, as each end must match the
    // current one.
    for (int step = static_cast<int>(SEARCH_ROPE); step < static_cast<int>(PLACE_MAP); ++step) {
        TutorialController::instance->OnEndStep(static_cast<TutorialStepName>(step));
    }
    // A step's message has to stay for as long as the step does, so the wait is longer than one
    // showing.
    RunFor(12);
    EXPECT_EQ(Toast(), Translate("tutorial_message_11")) << "for longer than its first showing";
    const Ref<GamePlayController> before = level();
    GetCaught();
    ASSERT_TRUE(RunUntil([&] { return !before && player().canMove; }));
    RunFor(2);
    EXPECT_EQ(Toast(), Translate("tutorial_message_11")) << "after a capture";
}

TEST_F(Tutorial, ASwapOfControlsRewordsTheStepsMessageShowingWaitingOrStanding) {
    using enum TutorialStepName;
    StartRun();
    Expect(LOOK_AROUND, "tutorial_message_1_desktop");
    Input::SetTouchMode(true);
    Step();
    EXPECT_EQ(Toast(), Translate("tutorial_message_1")) << "showing";

    TutorialController::instance->OnEndStep(LOOK_AROUND);
    // Changes the controls after the step has ended but before the next message is up, so the
    // waiting message must appear in the new wording.
    Input::SetTouchMode(false);
    Expect(OPEN_WINDOW, "tutorial_message_2_desktop");

    MessagesManager::instance->ShowLocalizedMessage("message_too_high", 2);
    Step();
    // The swap happens while another message covers the step's own. When that one ends after 2 s,
    // the step's message must return worded for touch.
    Input::SetTouchMode(true);
    RunFor(3);
    EXPECT_EQ(Toast(), Translate("tutorial_message_2")) << "standing";
}

TEST_F(Level, TheFirstMapIsAsItWasLeftAfterACapture) {
    StartRun();
    level().OnMakePuzleAction(PuzleName::OPEN_START_ROOM_WINDOW, false);
    ASSERT_TRUE(RunUntil([] { return hud().skipIntroButton->active(); }));
    Send("skipcutscene_clickbutton");
    ASSERT_TRUE(RunUntil([] { return player().canMove; }, 0.6f));
    Take(PuzleItemName::ROPE);
    level().OnUsePuzleItem(PuzleName::PLACE_ROPE, false);
    Take(PuzleItemName::MAP);
    level().OnUsePuzleItem(PuzleName::PLACE_MAP, false);

    const Ref<GamePlayController> before = level();
    // The capture reloads this map, so the raised window, the tied rope and the used targets have
    // to be rebuilt from the solved puzzles rather than from the scene's starting state.
    GetCaught();
    ASSERT_TRUE(RunUntil([&] { return !before && player().canMove; }));
    EXPECT_EQ(Named("RoomWindow").transform().localPosition().y, 2);
    EXPECT_TRUE(Named("TiedRope").active() && Named("RopeClimb").active());
    EXPECT_FALSE(Named("RopeTarget").active() || Named("MapTarget").active());
    EXPECT_FALSE(Item(PuzleItemName::MAP).object().active()) << "it hangs in the van";
}

}  // namespace
}  // namespace Game
