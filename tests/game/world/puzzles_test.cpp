/*
 * Checks puzzles from the first look at a device to the state that is kept once it is solved.
 * Small fixtures are spawned in front of the player and worked either by UseAt, which goes through
 * the look and the buttons, or by a direct Interact or CompleteInteract, which skips both.
 * PuzlesManager holds what is completed for the whole run, so a puzzle solved in one case stays
 * solved in the next unless the data is reset. The hud, the hand, the van and the sounds are then
 * checked against that outcome.
 */
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "game/world/doors.h"
#include "game/world/machines.h"
#include "game/world/use_puzle_item_action.h"
#include "game/world/van.h"
#include "game/world/vesk_diary.h"
#include "game/world/world_test.h"

namespace Game {
namespace {

using enum GameScene;
using enum PuzleItemName;

class Puzzles : public WorldTest {
protected:
    // A metre in front of a player at the origin, near eye height and within reach. From 0.7 m
    // further back the same spot is out of reach.
    static constexpr Vec3 ahead{0, 1.2f, 1};

    /// A small box within reach, with these components.
    template <class T>
    T& Fixture(std::string_view components, Vec3 at = ahead) {
        // The components go inside the braces of one spawned object, so they are written without
        // outer braces. Doubled braces are how fmt prints a single one.
        return Make<T>(
            fmt::format("{{at: [{}, {}, {}], BoxCollider: {{size: 0.3}}, {}}}", at.x, at.y, at.z, components));
    }

    // Returns a reference, so that a test can fill the can by assignment as well as read it. The
    // cast throws if the item is of another type.
    static bool& CanIsFull() { return dynamic_cast<CombustibleBehaviour&>(Item(BIDON_GASOLINA)).lleno; }
};

// These three are component lists for Fixture, kept here because several tests build the same
// device.
constexpr char pump[] =
    "GasolineMachineBehaviour: {actionName: LOAD_COMBUSTIBLE_HOLDER, neededItemName: BIDON_GASOLINA}";
constexpr char tank[] = R"(KartInteractionBehaviour: {actionName: DRIVE_KART, neededItemName: BIDON_GASOLINA},
                           KartController: {camPosition: ., playerPosition: ., child: .})";
constexpr char wire[] = "UsePuzleItemAction: {useItemName: ALICATES, actionName: CUT_WIRE, canCompleteWithRV: true}";

TEST_F(Puzzles, EachRunDrawsAWorkerAndALeverPatternThatIsNeverAllUp) {
    Play();
    PuzlesManager& run = *PuzlesManager::instance;
    std::set<PuzleItemName> cards;
    std::set<int> patterns;
    // OnStartGame draws again without loading the map. With even odds, 200 draws make it all but
    // impossible to miss one of seven values, so the full sets can be demanded.
    for (int draw = 0; draw < 200; ++draw) {
        run.OnStartGame();
        cards.insert(run.GetCardItemById());
        // Packs the levers into one number: the first counts 1, the second 2, the third 4, so the
        // first and third together give 5. Of the eight sums from 0 to 7, 0 must not turn up.
        patterns.insert(run.lever1 + 2 * run.lever2 + 4 * run.lever3);
        EXPECT_THAT(Item(run.GetCardItemById()).localizedName(),
                    testing::HasSubstr(run.trabajadores[run.idTrabajador]));
    }
    EXPECT_EQ(cards.size(), 7u);
    EXPECT_EQ(patterns, std::set({1, 2, 3, 4, 5, 6, 7}));

    // This puzzle does not belong to the current map, so completing it must be reported as an
    // error and must not be recorded.
    run.OnCompletePuzle(PuzleName::CUT_WIRE);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("CUT_WIRE"))) << "a puzzle of another map";
    EXPECT_FALSE(Completed(PuzleName::CUT_WIRE));
}

TEST_F(Puzzles, AMapThatIsEnteredAgainRestoresWhatWasSolvedInSilenceUntilANewRun) {
    Play();
    Fixture<InteractableItem>("UsePuzleItemAction: {useItemName: ROPE, actionName: PLACE_ROPE}");
    Give(ROPE);
    UseAt(ahead);
    ASSERT_TRUE(Named("TiedRope").active());

    // Opened after the rope was tied, so that a sound counted here would come from restoring the
    // map.
    SoundLog sounds;
    // Travelling to the map that the player is already on loads it again within the same run.
    // Quitting to the menu and playing again, further down, starts a new run and must clear the
    // rope.
    TravelTo(BARRIO);
    EXPECT_TRUE(Named("TiedRope").active());
    EXPECT_FALSE(Item(ROPE).object().active());
    EXPECT_EQ(sounds.Count("put_rope"), 0);

    QuitToMenu();
    Play();
    EXPECT_FALSE(Named("TiedRope").active());
    EXPECT_FALSE(Completed(PuzleName::PLACE_ROPE));
}

TEST_F(Puzzles, AUsedUpBoxStopsGlintingAndLetsTheRayThroughToWhatIsOfferedInItsPlace) {
    Play();
    // The tie encloses the climb that it leaves behind, so that the ray meets the tie first.
    auto& tie = Make<UsePuzleItemAction>(R"({at: [0, 1.2, 1], BoxCollider: {size: 0.4, trigger: true},
        ParticleSystem: {material: sparkle}, UsePuzleItemAction: {useItemName: ROPE, actionName: PLACE_ROPE}})");
    // Its near face is at z 0.85, behind that of the tie at 0.8, so the ray reaches it only when
    // the tie lets the ray through.
    auto& climb = Make<InteractableItem>(R"({at: [0, 1.2, 1], BoxCollider: {size: 0.3, trigger: true},
        InteractableItemMessage: {messageKey: message_locked}})");
    LookAt(ahead);
    ASSERT_EQ(PlayerInteraction::instance->currentInteractionItem.get(), &tie);

    Give(ROPE);
    UseAt(ahead);
    EXPECT_FALSE(tie.object().Require<ParticleSystem>().playing());
    EXPECT_EQ(PlayerInteraction::instance->currentInteractionItem.get(), &climb);
    EXPECT_TRUE(hud().interactButton->active());

    // A used-up thing that is solid still stands in the way.
    Make<InteractableItem>(R"({at: [0, 1.2, 0.6], BoxCollider: {size: 0.1}, UsePuzleAction: {actionName: READ_MAP}})")
        .Interact();
    // The solid box spans z 0.55 to 0.65, in front of the climb. Unlike the tie it still stops the
    // ray after use, so nothing is offered.
    LookAt(ahead);
    EXPECT_FALSE(hud().interactButton->active());
}

TEST_F(Puzzles, TwoInteractablesMayNotShareATriggerBox) {
    // The first is the same box, since half a turn changes nothing about its shape. The second,
    // turned a quarter about x, has the same extent too but sits 0.2 higher. The third is not a
    // trigger and the fourth is 0.05 to the side, so these are allowed as well.
    const struct {
        const char* other;
        bool refused;
    } cases[] = {{"at: [0, 1, 2], yaw: 180, BoxCollider: {size: [0.4, 0.3, 0.2], trigger: true}", true},
                 {"at: [0, 1.2, 2], rotation: [90, 0, 0], BoxCollider: {size: [0.4, 0.2, 0.3], trigger: true}", false},
                 {"at: [0, 1, 2], BoxCollider: {size: [0.4, 0.3, 0.2]}", false},
                 {"at: [0.05, 1, 2], BoxCollider: {size: [0.4, 0.3, 0.2], trigger: true}", false}};
    Play();
    for (const auto& [other, refused] : cases) {
        SceneObject& one = Spawn(R"({name: One, at: [0, 1, 2], BoxCollider: {size: [0.4, 0.3, 0.2], trigger: true},
            InteractableItemMessage: {messageKey: message_locked}})");
        SceneObject& two =
            Spawn(fmt::format("{{name: Two, {}, InteractableItemMessage: {{messageKey: message_locked}}}}", other));
        // Only this pair is handed over, so boxes left in the same place by earlier cases do not
        // count.
        EXPECT_EQ(InteractablesSharingABox({&one, &two}).size(), refused ? 1u : 0u) << other;
    }
}

TEST_F(Puzzles, AVideoLendsTheItemAndLeavesTheHandAndItsButtonsAsTheyWere) {
    const struct {
        const char* components;
        PuzleName puzzle;
    } gates[] = {{wire, PuzleName::CUT_WIRE},
                 {tank, PuzleName::LOAD_KART},
                 {"Door: {startingState: CLOSED_WITH_KEY, containerKey: LLAVE_GUARDA}", PuzleName::GUARD_ROOM_OPEN}};
    Play(ALMACEN);
    for (const bool carrying : {false, true}) {
        if (carrying) Give(TIRACHINAS);
        // Twice, since an item left in the empty hand would make the second video buy nothing.
        for (int round = 0; round < 2; ++round) {
            for (const auto& [components, puzzle] : gates) {
                SCOPED_TRACE(fmt::format("{}, carrying {}, round {}", NameOf(puzzle), carrying, round));
                // Makes the puzzles unsolved again, or from the second round on the check for
                // completion would pass without the video having done anything.
                PuzlesManager::instance->ResetData();
                // Far from the player, since CompleteInteract is called directly and needs neither
                // a look nor reach.
                auto& gate = Fixture<InteractableItem>(components, {9, 1, 9});
                gate.CompleteInteract();

                EXPECT_TRUE(Completed(puzzle));
                EXPECT_FALSE(gate.canCompleteWithRV);
                EXPECT_EQ(player().carryingItem, carrying);
                // The lent item must be gone from the hand: either the slingshot is back or the
                // hand is empty. The shoot button goes with the slingshot, as it is a weapon.
                EXPECT_EQ(player().currentItem.get(), carrying ? &Item(TIRACHINAS) : nullptr);
                EXPECT_EQ(hud().dropButton->active(), carrying);
                EXPECT_EQ(hud().shootButton->active(), carrying);
            }
        }
    }
}

TEST_F(Puzzles, ALentItemThatIsUsedUpDoesNotComeBackWithTheVan) {
    Play(ALMACEN);
    Give(ALICATES);
    Stand({0, 0.55f, -26});
    ThrowAt({0, 0.55f, -25.2f});
    // Confirms that the two points above do lie inside the van on this map. Otherwise the pliers
    // would stay behind anyway, and the last check would prove nothing.
    ASSERT_TRUE(Item(ALICATES).data->insideVan);

    // The video uses the pliers up while they lie in the van. They must then no longer count as
    // cargo on the next journey.
    Fixture<InteractableItem>(wire).CompleteInteract();
    TravelTo(PARQUE);
    EXPECT_FALSE(Item(ALICATES).object().active());
}

TEST_F(Puzzles, TheVideoButtonGoesWithTheTargetThatOffersIt) {
    Play(ALMACEN);
    Fixture<InteractableItem>(wire);
    // At 0.4 to the side, the two boxes, each 0.3 wide, leave a gap of 0.1, so the look meets one
    // or the other. This one offers no video, so the button must go as the look moves across.
    Fixture<InteractableItem>("InteractableItemMessage: {messageKey: message_locked}", ahead + Vec3(0.4f, 0, 0));
    LookAt(ahead);
    EXPECT_TRUE(hud().completeInteractButton->active());
    LookAt(ahead + Vec3(0.4f, 0, 0));
    EXPECT_TRUE(hud().interactButton->active());
    EXPECT_FALSE(hud().completeInteractButton->active());

    Stand({0, 0, -0.7f});
    LookAt(ahead);
    EXPECT_FALSE(hud().interactButton->active()) << "out of reach";
}

TEST_F(Puzzles, ALoadEndsInSilenceAndFillsTheCanOnlyIfNothingInterruptsIt) {
    const Vec3 beside = ahead + Vec3(0.4f, 0, 0);
    // The case that fills comes last because nothing is reset in between: the can stays full and
    // the puzzle completed, and a case after it that expects neither would fail.
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        bool fills;
    } cases[] = {{"looking away", [&] { LookAt({9, 1, 0}); }, false},
                 {"looking at another target", [&] { LookAt(beside); }, false},
                 {"dropping the can", [&] { Press(MouseButton::Right); }, false},
                 {"pressing again", [&] { Press(MouseButton::Left); }, true}};
    Play(CAFETERIA);
    Fixture<InteractableItem>(pump);
    Fixture<InteractableItem>("InteractableItemMessage: {messageKey: message_locked}", beside);
    for (const auto& [what, meanwhile, fills] : cases) {
        Give(BIDON_GASOLINA);
        UseAt(ahead);
        // Interrupts the load half-way. The 3.5 s further on bring the total to 6.7 s, by which
        // time an undisturbed load has ended, and its sound with it.
        RunFor(3);
        ASSERT_TRUE(Audio::IsPlaying("fill_combustible")) << what;
        meanwhile();
        RunFor(0.2f);
        EXPECT_EQ(hud().loadingInteraction, fills) << what;
        RunFor(3.5f);
        EXPECT_FALSE(Audio::IsPlaying("fill_combustible")) << what;
        EXPECT_EQ(CanIsFull(), fills) << what;
        EXPECT_EQ(Completed(PuzleName::LOAD_COMBUSTIBLE_HOLDER), fills) << what;
    }
}

TEST_F(Puzzles, TheTankTakesOnlyAFullCanThatIsStillInTheHand) {
    Play(ALMACEN);
    Fixture<InteractableItem>(tank);
    Give(BIDON_GASOLINA);
    UseAt(ahead);
    EXPECT_EQ(Toast(), TextOf("message_petrolcanempty_info"));

    // Filled directly, without a pump, so that only the tank is under test here.
    CanIsFull() = true;
    UseAt(ahead);
    // Takes the can out of the hand while the tank is loading. The 7 s would have been enough to
    // finish, so the puzzle staying open is due to the swap.
    Give(ALICATES);
    RunFor(7);
    EXPECT_FALSE(Completed(PuzleName::LOAD_KART));
    EXPECT_TRUE(player().IsCarrying(ALICATES));

    // The can is still full, since the broken-off load took nothing from it. This time it stays in
    // the hand to the end and is used up.
    Give(BIDON_GASOLINA);
    UseAt(ahead);
    RunFor(7);
    EXPECT_TRUE(Completed(PuzleName::LOAD_KART));
    EXPECT_FALSE(player().carryingItem);
}

TEST_F(Puzzles, ACardReaderSoundsTheAlarmOnlyAtAnotherWorkersCard) {
    // The coin is no card, so it gets the reader's ordinary message without an alarm. Card 7 is a
    // card, but not the one asked for, number 2. The log spans both cases, so the alarms are a
    // running total.
    const struct {
        PuzleItemName item;
        const char* toast;
        int alarms;
    } refused[] = {{MONEDA, "message_locked", 0}, {TARJETA_IDENTIFICACION_7, "message_usecard_wrong", 1}};
    Play(CAFETERIA);
    auto& reader = Fixture<CardReaderPuzleBehaviour>(
        "CardReaderPuzleBehaviour: {useItemName: TARJETA_IDENTIFICACION_2, actionName: USE_CARD, "
        "tryInteractionMessage: message_locked}");
    SoundLog sounds;
    for (const auto& [item, toast, alarms] : refused) {
        Give(item);
        reader.Interact();
        EXPECT_EQ(Toast(), TextOf(toast));
        EXPECT_EQ(sounds.Count("deny_access"), alarms);
        EXPECT_FALSE(Completed(PuzleName::USE_CARD));
    }
    Give(TARJETA_IDENTIFICACION_2);
    reader.Interact();
    EXPECT_TRUE(Completed(PuzleName::USE_CARD));
    EXPECT_FALSE(reader.interactionAvailable);
}

TEST_F(Puzzles, TheWindowIsFreeWhenTheLastNailOfTheSecondPlankIsOut) {
    Play(CASETA);
    // The upper plank is held by A and C, the lower one by B. Pulling A frees neither, B drops the
    // lower plank, and C drops the upper one and completes the puzzle. The planks hang at y 2 and
    // y 1, so a height below 0.5 means that one has fallen.
    const auto nails = Spawn(R"(
at: [5, 1, 5]
children:
  - BoxCollider: {size: 0.2}
    RigidBody: {kinematic: true}
    copies:
      - {name: Upper, at: [0, 1, 0], WindowTableBehaviour: {puzleName: REMOVE_CASETA_WINDOW_NAILS, otherTable: Lower, clavos: [A, C]}}
      - {name: Lower, at: [1, 0, 0], WindowTableBehaviour: {puzleName: REMOVE_CASETA_WINDOW_NAILS, otherTable: Upper, clavos: [B]}}
      - {name: A, at: [2, 0, 0], ClavoBehaviour: {useItemName: PALANCA, table: Upper}}
      - {name: B, at: [3, 0, 0], ClavoBehaviour: {useItemName: PALANCA, table: Lower}}
      - {name: C, at: [4, 0, 0], ClavoBehaviour: {useItemName: PALANCA, table: Upper}}
)")
                           .GetAllBelow<ClavoBehaviour>();
    nails[0]->Interact();
    EXPECT_TRUE(nails[0]->interactionAvailable) << "with bare hands";

    Give(PALANCA);
    // Relies on the nails coming in the order A, B, C. The puzzle is checked before each pull, so
    // it must still be open when just the last nail is left, and the second's wait gives a freed
    // plank time to fall.
    for (const auto& nail : nails) {
        EXPECT_FALSE(Completed(PuzleName::REMOVE_CASETA_WINDOW_NAILS));
        nail->Interact();
        RunFor(1);
        EXPECT_EQ(nail->table->transform().position().y < 0.5f, nail != nails[0]);
    }
    EXPECT_TRUE(Completed(PuzleName::REMOVE_CASETA_WINDOW_NAILS));
    EXPECT_TRUE(player().IsCarrying(PALANCA));
}

TEST_F(Puzzles, AButtonWorksOnlyAfterThePuzzleThatItNeeds) {
    Play(PARQUE);
    Fixture<InteractableItem>(
        "InteractableItemButton: {messageKey: message_locked, neededPuzleCompleted: USAR_MONEDA_MAQUINA, "
        "completePuzleOnPress: SACAR_PISTOLA_MAQUINA}");
    // Pressed before the needed puzzle is done: the button moves and is not offered meanwhile,
    // then it answers with its message and completes nothing.
    UseAt(ahead);
    EXPECT_FALSE(hud().interactButton->active()) << "while it moves";
    RunFor(1);
    EXPECT_EQ(Toast(), TextOf("message_locked"));
    EXPECT_FALSE(Completed(PuzleName::SACAR_PISTOLA_MAQUINA));

    PuzlesManager::instance->OnCompletePuzle(PuzleName::USAR_MONEDA_MAQUINA);
    UseAt(ahead);
    RunFor(1);
    EXPECT_TRUE(Completed(PuzleName::SACAR_PISTOLA_MAQUINA));
}

TEST_F(Puzzles, TriggersAnswerOnlyToTheirOwnMissile) {
    Play(CASETA);
    // Both triggers fill the same thin slab at z 3, so a missile that goes through one goes
    // through the other too. What differs is which of them answers.
    const char* volume = "at: [0, 1, 3], layer: Volume, BoxCollider: {size: [4, 3, 0.1], trigger: true}";
    Spawn(fmt::format("{{{}, BreakWindowPuzleTrigger: {{puzleName: BREAK_CASETA_WINDOW}}}}", volume));
    Spawn(fmt::format("{{{}, TriggerPressButtonAction: {{triggerPuzleName: JOIN_CABLES}}}}", volume));
    const auto completed = [] {
        return std::pair(Completed(PuzleName::BREAK_CASETA_WINDOW), Completed(PuzleName::JOIN_CABLES));
    };

    // The order matters, since a completed puzzle stays completed: first the item that sets off
    // neither, then the ball, which must add the window alone, then the stone, which must add the
    // cables.
    Give(PALANCA);
    ThrowAt({0, 2, 9});
    EXPECT_EQ(completed(), std::pair(false, false));
    Give(BALON_RUGBY);
    ThrowAt({0, 2, 9});
    EXPECT_EQ(completed(), std::pair(true, false));
    Give(TIRACHINAS);
    Hold(Key::R, 0.5f);
    EXPECT_EQ(completed(), std::pair(true, true));
}

TEST_F(Puzzles, TheDiaryOpensFirstThenStopsTheGameAndStaysWithinItsPages) {
    Play(CASETA);
    Fixture<VeskDiary>("VeskDiary: {opened: Open, closed: Shut}, children: [{name: Open}, {name: Shut}]");
    const VeskDiaryWindowController& diary = *VeskDiaryWindowController::instance;
    // The first use just opens the book: no window appears, and the button's text changes to the
    // one for looking. The second use shows the window and stops time.
    UseAt(ahead);
    EXPECT_FALSE(diary.window->active());
    EXPECT_EQ(hud().interactButtonText->text(), TextOf("look"));

    UseAt(ahead);
    EXPECT_EQ(Time::Scale(), 0);
    // Going back from the first page must stay on 1/6. Nine presses forward are more than the five
    // needed to reach the last page, so they must end on 6/6 and not run past it.
    Send("previouspage_clickevent");
    EXPECT_EQ(diary.pageNumber->text(), "1/6");
    for (int press = 0; press < 9; ++press) Send("nextpage_clickevent");
    EXPECT_EQ(diary.pageNumber->text(), "6/6");
    EXPECT_EQ(diary.content->text(), TextOf("diary_page_6"));
    Send("closediary_clickevent");
    EXPECT_EQ(Time::Scale(), 1);
}

}  // namespace
}  // namespace Game
