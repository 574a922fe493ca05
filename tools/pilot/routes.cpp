/*
 * Plays whole routes through the game: the tutorial, the captures and game over, and a win up to
 * the ending. A Flight's steps carry a route between menu and run, and Persevere wraps the
 * playing, so that a capture, thrown as Caught, leads to Recover and another try. A failed Expect
 * throws Stuck, which Persevere lets through to end the route. Since a try can begin again in
 * another map or even in a new run, the code handed to Persevere looks at where it is instead of
 * trusting what an earlier try did.
 */
#include "pilot/routes.h"

#include "engine/animation/timeline_player.h"
#include "engine/ui/ui.h"
#include "game/ads/extra_life.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/start_up.h"
#include "game/flow/transition_manager.h"
#include "game/flow/tutorial_controller.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/maps/gameplay_controller_caseta.h"
#include "game/maps/gameplay_controller_neighborhood.h"
#include "game/player/player_controller.h"
#include "game/ui/select_map_window_controller.h"
#include "game/ui/settings_widgets.h"
#include "game/ui/windows.h"
#include "game/world/puzle_actions.h"
#include "game/world/van.h"
#include "pilot/chain.h"

namespace Pilot {
namespace {

constexpr int pilotsAge = 30;
// Both the limit in Persevere and the number of lives that PrepareToWin asks for, so the pilot
// gives up before it runs out of lives.
constexpr int mostCaptures = 40;

// False as well while there is no transition manager yet, so it can be polled from the very start
// of the game.
bool ScreenIsClear() {
    return TransitionManager::instance && !TransitionManager::instance->loading && !Time::IsHeld();
}

// The cast gives null in every map but the shed, which then counts as not trapped.
bool Trapped() {
    const auto shed = GamePlayController::instance.As<GameplayControllerCaseta>();
    return shed && shed->playerTrapped;
}

/// Another game's advertisement stays up until it is closed.
void CloseWhatCovers(Player& player, const std::function<bool()>& uncovered) {
    player.session.Until(
        "a clear menu",
        [&] {
            // Tries once in 60 frames, which gives a press time to take effect before the next
            // one.
            if (!uncovered() && ScreenIsClear() && Time::Frame() % 60 == 0) {
                for (const Ref<Button>& button : Scenes::FindAll<Button>()) {
                    // A press can take other buttons of the list away with their window, hence the
                    // test for null.
                    if (button && button->shortcut == Key::Escape && Ui::CanPress(button->object()))
                        player.hands.Press(button->object());
                }
            }
            return uncovered();
        },
        90);
}

// Ends on a game over too, so the caller has to check which of the two came.
void AwaitOffer(Session& session) {
    session.Wait(1.2f);
    session.Shot("caught");
    session.Until("the extra-life offer", [] {
        return RI_AdsManager::instance->extralifeRI->object().active() || GameManager::instance->gameover;
    });
    session.Wait(0.5f);
    session.Shot("offer");
}

/// False when the video came to nothing, as when it was closed early, and the offer now waits to be given up.
bool TakeExtraLife(Flight& flight) {
    Session& session = flight.player.session;
    // Counted here for each capture that goes through Recover. A route that handles a capture in
    // another way adds it by itself.
    ++flight.captures;
    session.Say("caught in " + Whereabouts());
    flight.player.hands.LetGo();
    AwaitOffer(session);
    Expect(!GameManager::instance->gameover, "a life left");
    // The reference turns null when this map is destroyed, which is how the move to the next map
    // is noticed. After 60 seconds without it, the offer must still be showing.
    const Ref<GamePlayController> map = GamePlayController::instance;
    if (!session.Passes([&] { return !map; }, 60)) {
        Expect(OfferShows(), "the next map");
        return false;
    }
    flight.player.AwaitControl();
    return true;
}

void SeeGameOver(Flight& flight) {
    Session& session = flight.player.session;
    session.Until("the pound", [] { return GameManager::CurrentScene() == GameScene::GAMEOVER1; });
    // Takes a picture every 2.5 seconds until the button appears. Leaving the pound, or time
    // standing still, ends the wait with an error.
    while (!session.Passes([] { return Hands::FindButton("gameover_backtomenu") != nullptr; }, 2.5f)) {
        Expect(GameManager::CurrentScene() == GameScene::GAMEOVER1 && Time::Scale() > 0, "the game-over window");
        session.Shot("game over");
    }
    session.Wait(1);
    session.Shot("game-over window");
    flight.player.hands.Press("gameover_backtomenu");
    flight.ReachMenu();
}

/// In a map with the controls, and nothing over it.
bool ReadyToPlay() {
    // The build index is tested first, because the objects asked further on belong to a map and
    // are dereferenced without a check.
    return Scenes::Current().buildIndex > BuildIndex::menu && GameManager::CurrentScene() != GameScene::GAMEOVER1 &&
           !GameManager::instance->gameover && InControl() && !BeingCaught() && !OfferShows() &&
           !SelectMapWindowController::instance->window->active() && !PlayerController::instance->onCar;
}

/// One step out of whatever holds the run up: a window, a catch, the kart, the pound or the menu.
void BackIntoPlay(Flight& flight) {
    // Each of these closes its window and decides nothing.
    constexpr const char* closingButtons[] = {"pause_continue", "hints_clickclose", "mapselection_back",
                                              "closediary_clickevent", "close_completegame_clickevent"};
    // The order of the tests matters: each relies on the earlier ones having ruled out their case.
    // One call takes one step and may leave more in the way, so FinishRun calls it until
    // ReadyToPlay holds.
    Player& player = flight.player;
    player.hands.LetGo();
    const Ref<TransitionManager> transition = TransitionManager::instance;
    if (!transition || transition->loading || transition->IsCovering()) return player.session.Wait(0.5f);
    if (Scenes::Current().buildIndex <= BuildIndex::menu) {
        flight.ReachMenu();
        return flight.StartRun();
    }
    // Comes before the test for a catch, whose wait would end at once with the offer showing and
    // leave the offer untouched.
    if (OfferShows()) return flight.Recover();
    if (BeingCaught()) {
        return player.session.Until("the end of the catch",
                                    [] { return OfferShows() || GameManager::instance->gameover; });
    }
    if (GameManager::CurrentScene() == GameScene::GAMEOVER1 || GameManager::instance->gameover) {
        SeeGameOver(flight);
        return flight.StartRun();
    }
    for (const char* name : closingButtons) {
        if (const SceneObject* button = Hands::FindButton(name)) return player.hands.Press(*button);
    }
    // Another game's advertisement, over everything.
    for (const Ref<Button>& button : Scenes::FindAll<Button>()) {
        if (button->shortcut == Key::Escape && Ui::CanPress(button->object()))
            return player.hands.Press(button->object());
    }
    if (PlayerController::instance->onCar && InControl()) {
        player.hands.Do(Action::leaveKart);
        return player.session.Wait(1);
    }
    // A video over a window that stops the game ends by itself, and then the window takes a press.
    if (Time::Scale() == 0) return player.session.Wait(2);
    player.AwaitControl();
}

/// Plays the first map, whatever a capture there undoes.
void LeaveHome(Flight& flight, GameScene destination) {
    flight.Persevere([&] {
        // After a capture the run may go on in another map, and then the home links are left out.
        if (GameManager::CurrentScene() == GameScene::BARRIO) PlayLinks(flight.player, HomeLinks());
        flight.player.Travel(destination);
    });
}

}  // namespace

void SeekCapture(Player& player) {
    // Being caught is the point here, so it does not keep away from him.
    const struct Bold {
        // The destructor makes the player wary again however the function is left, also when
        // Caught or Stuck is thrown.
        Player& player;
        explicit Bold(Player& player) : player(player) { player.wary = false; }
        ~Bold() { player.wary = true; }
    } bold(player);
    try {
        for (const double giveUp = Time::Now() + 400; Time::Now() < giveUp; player.Wait(1.5f)) {
            const Transform& vesk = VeskBehaviour::instance->transform();
            // Two metres in front of him, moved to the nearest walkable point. The player goes
            // there if a way exists and he is not following yet; otherwise it stays put and looks
            // him in the eyes.
            const auto inFront = NavMesh::Current()->NearestPoint(vesk.position() + vesk.forward() * 2.0f);
            if (inFront && FindWay(Feet(), *inFront) && VeskBehaviour::instance->state != VeskState::FOLLOWING_PLAYER) {
                player.WalkTo(*inFront);
            }
            player.LookAt(VeskBehaviour::instance->eyesTrans->position());
        }
    } catch (const Caught&) {
        // The wanted end: Caught comes out of the walking or waiting above. The caller still has
        // to deal with the capture, usually through Recover.
        return;
    }
    throw Stuck("Vesk never caught the player");
}

// Throws Stuck and not Caught, so a failed check is not taken for a capture and tried again.
void Expect(bool condition, std::string_view what) {
    if (!condition) throw Stuck(fmt::format("expected {}", what));
}

void WatchEnding(Flight& flight) {
    constexpr double shortestEnding = 42;
    constexpr int mostPictures = 30;
    Session& session = flight.player.session;
    // Counted from when the loading screen has faded away.
    session.Until("the ending", [] { return GameManager::CurrentScene() == GameScene::BARRIO && ScreenIsClear(); }, 30);
    // Started after the loading screen, so that loading time does not count towards the 42
    // seconds.
    const double began = Time::Now();
    const auto home = GamePlayController::instance.As<GameplayControllerNeighborhood>();
    Expect(home && GameManager::instance->gameCompleted, "the ending at home");
    // The film is the longest timeline that plays; its last shot holds the bedroom once it has gone.
    const Ref<TimelinePlayer> film = FindNearest<TimelinePlayer>(
        [](const TimelinePlayer& timeline) { return timeline.IsPlaying() && timeline.duration() >= shortestEnding; });
    Expect(film != nullptr, "the ending's film");
    // Each round waits up to three seconds for the film to go and takes a picture if it has not.
    // With 30 pictures allowed, it fails after about 93 seconds.
    for (int shots = 0; !session.Passes([&] { return !film->object().active(); }, 3); ++shots) {
        Expect(shots < mostPictures, "the ending's last shot");
        session.Shot("ending");
    }
    const double lasted = Time::Now() - began;
    Expect(lasted >= shortestEnding, fmt::format("an ending of {} s at least, not {:.1f} s", shortestEnding, lasted));
    Expect(home->veskItems->active(), "Vesk's hat and lantern in the bedroom");
    session.Wait(1);
    session.Shot("the end");
    flight.player.hands.Press("close_completegame_clickevent");
    flight.ReachMenu();
}

void Flight::ReachMenu() {
    Session& session = player.session;
    // Tests the instance first, since the popup need not exist while the menu is still loading.
    const auto asksAge = [] { return AgePopup::instance && Ui::CanPress(AgePopup::instance->ageSlider->object()); };
    player.hands.LetGo();
    session.Until("the menu", [&] { return ScreenIsClear() && Scenes::Current().buildIndex == BuildIndex::menu; }, 90);
    // Answered just when it shows. The menu route relies on it staying away once the age is
    // stored.
    if (asksAge()) {
        session.Shot("age gate");
        player.hands.Slide(*AgePopup::instance->ageSlider, pilotsAge);
        player.hands.Press(AgePopup::instance->agreeButton->object());
        Expect(AgePopup::IsAgeStored(), "the age to be stored");
    }
    session.Wait(1);
    // The button that opens the play settings stands for an uncovered menu, and StartRun presses
    // it next.
    CloseWhatCovers(player, [] { return Hands::FindButton("playsettings_clickopen") != nullptr; });
    session.Shot("menu");
}

void Flight::StartRun() {
    // In the order of GameMode's values, as the mode's number picks the button. A mode added or
    // moved there needs the same change here.
    constexpr const char* modeButtons[] = {"playsettings_select_ghostmode", "playsettings_select_normalmode",
                                           "playsettings_select_hardmode", "playsettings_select_extrememode"};
    ++runsStarted;
    player.session.Say("start a run in " + NameOf(mode) + " mode");
    player.hands.Press("playsettings_clickopen");
    player.hands.Press(modeButtons[static_cast<int>(mode)]);
    player.session.Wait(0.5f);
    player.session.Shot("modes");
    player.hands.Press("playsettings_clickplay");
    player.session.Until("the first map", [] { return GameManager::CurrentScene() == GameScene::BARRIO; });
    player.AwaitControl();
    // The tutorial takes the controls half a second in.
    player.Wait(1);
}

void Flight::QuitToMenu() {
    // Waits for control first, so that the pause action is not given during a loading screen or a
    // scene.
    player.AwaitControl();
    player.hands.LetGo();
    player.hands.Do(Action::pause);
    player.session.Wait(0.5f);
    player.session.Shot("pause");
    player.hands.Press("pause_backtomenu");
    ReachMenu();
}

void Flight::Recover() {
    // With the offer given up, the run is over and a new one starts at home, so the caller's play
    // begins from nothing.
    if (!TakeExtraLife(*this)) {
        player.session.Say("the extra life came to nothing: give up, and start again");
        player.hands.Press(RI_AdsManager::instance->extralifeRI->closeButton->object());
        SeeGameOver(*this);
        return StartRun();
    }
    if (Trapped()) EscapeShed(player);
}

void Flight::Persevere(const std::function<void()>& play) {
    // The first round plays straight away, and later ones recover first. Recover stands inside the
    // try, so a capture during the escape from the shed leads to another round. After 39 counted
    // captures one more recovery is allowed; at 40 the loop ends.
    for (bool caught = false; captures < mostCaptures; caught = true) {
        try {
            if (caught) Recover();
            return play();
        } catch (const Caught&) {
        }
    }
    throw Stuck("caught too often");
}

void PlayTutorialRoute(Flight& flight) {
    Player& player = flight.player;
    flight.game.Start();
    flight.ReachMenu();
    flight.StartRun();
    Expect(TutorialController::IsAtStep(TutorialStepName::LOOK_AROUND), "the tutorial's first step");

    const PuzleItemName cargo = PuzleItemName::TIRACHINAS;
    // Measured in the van's own space, so the place can be compared between two maps where the van
    // stands differently.
    const auto placeInVan = [&] {
        return Nearest<VanSceneBehaviour>().transform().ToLocal(Item(cargo).transform().position());
    };
    // Kept outside the play, which may run more than once; the value of the last try, taken just
    // before the journey, is the one compared.
    Vec3 lay{0};
    flight.Persevere([&] {
        PlayLinks(player, HomeLinks());
        player.Take(cargo);
        player.Stow();
        player.Approach(ActionFor<UsePuzleAction>(PuzleName::READ_MAP));
        lay = placeInVan();
        player.Travel(GameScene::PARQUE);
    });
    Expect(Item(cargo).object().active() && glm::distance(placeInVan(), lay) < 0.05f, "the cargo to lie where it lay");
    Expect(std::ranges::all_of(TutorialController::instance->steps, &TutorialStep::completed), "all steps completed");
    Expect(!GameManager::instance->tutorialEnabled, "the tutorial to have switched itself off");

    flight.QuitToMenu();
    // A second run in the same process shows that neither the tutorial nor the finished puzzles
    // carry over.
    flight.StartRun();
    Expect(PlayerController::instance->canMove && !Completed(PuzleName::PLACE_MAP), "a fresh run without the tutorial");
    LeaveHome(flight, GameScene::PARQUE);
}

void PlayCaughtRoute(Flight& flight) {
    Player& player = flight.player;
    // Has to be provided before the start, as the check on the lives comes with the first run.
    flight.game.Provide("remote-tuning.json", R"({"lives_amount": 3})");
    flight.game.Start();
    flight.ReachMenu();

    flight.StartRun();
    Expect(GameManager::instance->currentLifes() == 3, "three lives from remote tuning");
    // A capture may come early, during the links, or be sought at the end. SeekCapture swallows
    // its own, so both ways arrive at Recover below.
    try {
        PlayLinks(player, HomeLinks());
        SeekCapture(player);
    } catch (const Caught&) {
    }
    flight.Recover();
    Expect(GameManager::CurrentScene() == GameScene::BARRIO, "to wake up at home");
    // The first arrival elsewhere ends the tutorial.
    LeaveHome(flight, GameScene::PARQUE);
    flight.QuitToMenu();

    flight.StartRun();
    LeaveHome(flight, GameScene::PARQUE);
    // Three lives pay for three captures, each ending in the shed with the next way out in this
    // order. The fourth capture below finds no life left and goes straight to the game over.
    for (const PuzleName escape :
         {PuzleName::JOIN_CABLES, PuzleName::BREAK_CASETA_WINDOW, PuzleName::REMOVE_CASETA_WINDOW_NAILS}) {
        SeekCapture(player);
        flight.Recover();
        Expect(Completed(escape), "to have escaped by " + NameOf(escape));
    }
    SeekCapture(player);
    ++flight.captures;
    SeeGameOver(flight);

    flight.StartRun();
    LeaveHome(flight, GameScene::CAFETERIA);
    SeekCapture(player);
    // This time the offer is closed by hand with lives left, so the capture is counted here and
    // Recover is not used.
    ++flight.captures;
    AwaitOffer(player.session);
    player.hands.Press(RI_AdsManager::instance->extralifeRI->closeButton->object());
    Expect(GameManager::instance->gameover && GameManager::instance->currentLifes() > 0, "the refusal to end the run");
    SeeGameOver(flight);
}

// Call it before the game starts. The doubled braces come out as single ones, giving
// {"lives_amount": 40}.
void PrepareToWin(Flight& flight) {
    // The fair pilot plays with the lives that the game ships with, as anyone who downloads it does.
    if (flight.mode != GameMode::GHOST && !flight.player.fair)
        flight.game.Provide("remote-tuning.json", fmt::format(R"({{"lives_amount": {}}})", mostCaptures));
}

void PlayWinRoute(Flight& flight) {
    PrepareToWin(flight);
    flight.game.Start();
    flight.ReachMenu();
    flight.StartRun();
    FinishRun(flight);
}

// Can take over at any point of a run, or from the menu: it first clears the way, in at most 40
// steps, and then plays what is left.
void FinishRun(Flight& flight) {
    Player& player = flight.player;
    for (int tries = 0; !ReadyToPlay(); ++tries) {
        Expect(tries < 40, "a way back into play");
        // A capture during a step is no failure here; the next round sees the new state and deals
        // with it.
        try {
            BackIntoPlay(flight);
        } catch (const Caught&) {
        }
    }
    flight.Persevere([&] {
        // Locked in for the night, unless an escape has opened the way to the van already.
        if (Trapped() && StancesToUse(ActionFor<UsePuzleAction>(PuzleName::READ_MAP).object()).empty())
            EscapeShed(player);
        // These are functions, so each list is built when its turn comes, after the links before
        // it have been played. A capture starts again from the first.
        for (const auto links :
             {HomeLinks, JacketLinks, GuardOfficeLinks, CraneLinks, DinerLinks, PaintGunLinks, KartLinks}) {
            PlayLinks(player, links());
        }
        player.Fetch(PuzleItemName::LLAVES_REPUESTO);
        player.Travel(GameScene::BARRIO);
    });
    // Outside Persevere, as the journey home with the last item leads into the ending and there is
    // nothing left to try again.
    WatchEnding(flight);
}

}  // namespace Pilot
