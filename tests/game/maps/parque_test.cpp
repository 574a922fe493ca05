/*
 * Plays the park's puzzles by input and checks what each one opens, shows and leaves behind. The
 * links of the chain run from the jacket through the crane and the hatch to the paint gun, and the
 * fixture hands over the oil can and the coin that the park does not supply. Tests of access play
 * up to a named link and build a new Reach to compare what can be got at before and after. Others
 * leave and re-enter the map after each link, set the levers wrongly on purpose, or let Vesk
 * patrol with the gates shut and open.
 */
#include "engine/localization/localization.h"
#include "engine/render/model_renderer.h"
#include "engine/ui/text.h"
#include "game/ads/ghost_mode.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/maps/gameplay_controller_parque.h"
#include "game/maps/map_test.h"
#include "game/patrol_check.h"
#include "game/player/player_controller.h"
#include "game/ui/messages_manager.h"
#include "game/world/machines.h"
#include "game/world/puzle_actions.h"
#include "game/world/puzles_manager.h"
#include "game/world/use_puzle_item_action.h"
#include "support/sound_log.h"

namespace Testing {
namespace {

using Puzzle = PuzleName;
using Thing = PuzleItemName;

/// Where the body would stand beyond the trench, inside the pump house, and at the bottom of the trench.
constexpr Vec3 beyondTrench{2.5f, 0, 18};
constexpr Vec3 inPumpHouse{8.2f, 0, 20.4f};
// Positions of the feet, as Reach stores them, so the trench floor is at -2.
constexpr Vec3 inTrench{0, -2, 13.2f};
constexpr Vec3 byTheVan{-16.5f, 0, -20};

// Toasts are compared with the translation of their key, so the tests hold whatever the wording
// is.
std::string TextOf(std::string_view key) {
    return Localization::Translate(key);
}

class Park : public MapTest {
protected:
    void Arrive() { Visit(GameScene::PARQUE); }

    // The order matters: PlayUpTo plays from the front, and later links depend on what earlier
    // ones opened.
    static std::vector<ChainLink> Links() {
        std::vector<ChainLink> links = JacketLinks();
        std::ranges::move(CraneLinks(), std::back_inserter(links));
        std::ranges::move(PaintGunLinks(), std::back_inserter(links));
        return links;
    }

    /// What the other maps give, brought along when the link needs it.
    void PlayWithWhatItNeeds(const ChainLink& link) {
        // Links are recognised by their names, so a link renamed in the chain would go without its
        // item. An item already in hand is not given again, since Give first puts down what is
        // held.
        if (link.name == "oil the hatch" && !PlayerCarries(Thing::ACEITERA)) Give(Thing::ACEITERA);
        if (link.name == "put the coin in" && !PlayerCarries(Thing::MONEDA)) Give(Thing::MONEDA);
        PlayLinks(player, {link});
    }

    // Starts from the first link on each call, so a test that calls it several times passes links
    // already played to PlayLinks again. A name that matches no link plays the whole chain.
    void PlayUpTo(std::string_view name) {
        for (const ChainLink& link : Links()) {
            PlayWithWhatItNeeds(link);
            if (link.name == name) return;
        }
    }

    // Looked up on each call, so that no reference is carried over a change of map.
    static CompuertaBehaviour& Hatch() { return Named("Hatch").Require<CompuertaBehaviour>(); }

    /// A push on the oiled hatch, which lays it down inside the pump house.
    void OpenHatch() {
        player.Use(Hatch());
        // The interaction goes away once the hatch gives, but it still has to fall. The further
        // wait lets it come to rest, because Reach collides with it wherever it is at that moment.
        player.Until("the hatch to give", [] { return !Hatch().interactionAvailable; }, 3);
        player.Wait(2);
        session.Shot("hatch down");
    }
};

TEST_F(Park, BothVisitsCanBePlayedWithKeysAndByTouch) {
    // Between them these runs leave the jacket in each of its three places.
    std::set<int> jackets;
    // Only seed 7 is played by touch. The set below must end with three different jacket places,
    // so seeds cannot be swapped without checking where they leave the jacket.
    for (const std::uint64_t seed : {1, 2, 7}) {
        SCOPED_TRACE(seed);
        Start(seed, seed == 7);
        Arrive();
        jackets.insert(PuzlesManager::instance->idChaqueta);
        PlayLinks(player, JacketLinks());
        // Checked before the next Give, which would put the key down to free the hand; the same
        // goes for the petrol can below.
        EXPECT_TRUE(PlayerCarries(Thing::LLAVE_GUARDA));
        Give(Thing::ACEITERA);
        PlayLinks(player, CraneLinks());
        EXPECT_TRUE(PlayerCarries(Thing::BIDON_GASOLINA));
        Give(Thing::MONEDA);
        PlayLinks(player, PaintGunLinks());
        EXPECT_TRUE(PlayerCarries(Thing::PISTOLA_PINTURA));
        // The van stands where the arrival left it, with the route map in it.
        player.Travel(GameScene::ALMACEN);
    }
    EXPECT_EQ(jackets.size(), 3);
}

TEST_F(Park, TheJacketsHintCutSceneShowsItWhereThisRunLeftIt) {
    // Whether a thing of the model that holds the jacket on the stage stands by the jacket in the park.
    const auto besideTheJacket = [](const SceneObject& place) {
        const auto& park = static_cast<GameplayControllerParque&>(*GamePlayController::instance);
        const Vec3 jacket = park.usingChaqueta->transform().position();
        const auto& model = place.Require<ModelRenderer>().model();
        const std::vector<Ref<ModelRenderer>> things = Scenes::FindAll<ModelRenderer>();
        return std::ranges::any_of(things, [&](const Ref<ModelRenderer>& thing) {
            // The stage has its own copies of the things in the park, so they are matched by their
            // model. The distance picks out the one by the jacket and keeps other uses of the same
            // model from counting.
            return thing->model() == model && glm::distance(thing->transform().position(), jacket) < 1.2f;
        });
    };
    // These runs leave the jacket in each of its three places.
    for (const std::uint64_t seed : {1, 2, 7}) {
        SCOPED_TRACE(seed);
        Start(seed);
        Arrive();
        SceneObject& hint = *Scenes::FindObject("JacketHint", Search::All);
        hint.SetActive(true);
        session.Wait(1);
        session.Shot("jacket hint");
        // Compares in both directions: the place of this run must be shown, and the others must be
        // hidden.
        for (const Ref<SceneObject>& place : hint.Require<JacketPlaceOfTheRun>().places)
            EXPECT_EQ(place->active(), besideTheJacket(*place)) << place->name;
        hint.SetActive(false);
    }
}

TEST_F(Park, EachGateHoldsUntilItIsOpened) {
    Arrive();
    // These references serve for the whole test because it never leaves the park after arriving.
    const SceneObject& key = Item(Thing::LLAVE_GUARDA).object();
    const SceneObject& gun = Item(Thing::PISTOLA_PINTURA).object();
    const SceneObject& can = Item(Thing::BIDON_GASOLINA).object();
    {
        SCOPED_TRACE("on arrival");
        // A Reach keeps the places found when it was built, so each stage of this test makes its
        // own.
        const Reach reach;
        EXPECT_THAT(reach.leaks, testing::IsEmpty());
        EXPECT_TRUE(reach.Includes(inTrench)) << "the trench is open to fall into";
        EXPECT_FALSE(reach.CanUse(key));
        EXPECT_FALSE(reach.CanUse(gun));
        EXPECT_FALSE(reach.Includes(beyondTrench));
        EXPECT_FALSE(reach.CanUse(Hatch().object()));
        EXPECT_FALSE(reach.Includes(inPumpHouse));
        EXPECT_FALSE(reach.CanUse(can));
    }

    PlayUpTo("search the jacket");
    EXPECT_TRUE(Reach().CanUse(key));

    PlayUpTo("start the crane");
    {
        SCOPED_TRACE("with the pipe laid");
        const Reach reach;
        EXPECT_TRUE(reach.Includes(beyondTrench));
        EXPECT_TRUE(reach.CanUse(Hatch().object()));
        EXPECT_FALSE(reach.Includes(inPumpHouse));
        EXPECT_FALSE(reach.CanUse(can));
    }

    PlayUpTo("oil the hatch");
    // Oiling only allows the hatch to be pushed. It still blocks the way until OpenHatch has laid
    // it down.
    EXPECT_FALSE(Reach().Includes(inPumpHouse)) << "oiled, but not yet pushed";
    OpenHatch();
    {
        SCOPED_TRACE("with the hatch down");
        const Reach reach;
        EXPECT_TRUE(reach.Includes(inPumpHouse));
        EXPECT_TRUE(reach.CanUse(can));
        EXPECT_THAT(reach.leaks, testing::IsEmpty());
    }

    PlayUpTo("put the coin in");
    EXPECT_FALSE(Reach().CanUse(gun)) << "paid, but not yet pressed";
    PlayUpTo("press the machine's button");
    EXPECT_TRUE(Reach().CanUse(gun));
}

TEST_F(Park, TheTrenchHasAWayOut) {
    Arrive();
    player.WalkTo(inTrench);
    // Reach starts from the player's feet. Had the player stopped at the edge, the van would be
    // found without any climb and the test would prove nothing, so it ends here in that case.
    ASSERT_LT(Feet().y, -1.5f);
    EXPECT_TRUE(Reach().Includes(byTheVan));
}

TEST_F(Park, EachFarEndOfTheRoadLeadsIntoTheParkWithVeskOnTheRoadBehind) {
    Arrive();
    const struct {
        Vec3 end;
        float vesk;
        Vec3 lawn;
    } cases[] = {{{23, 0, -20}, 14, {21.6f, 0, -15.5f}}, {{-23, 0, -20}, -16, {-21.8f, 0, -15.5f}}};
    for (const auto& [end, vesk, lawn] : cases) {
        player.WalkTo(end);
        // A box takes Vesk's place because the probe of Reach passes through character
        // controllers. It covers z from -23.55 to -17.35 and stands between the player and the
        // rest of the road: with the player at x = 23 it is at 14, so the lawn at 21.6 has to be
        // reached from this end.
        SceneObject& between = Instantiate(ObjectTemplate(Data::Parse(
            fmt::format("{{name: VeskOnTheRoad, at: [{}, 1, -20.45], BoxCollider: {{size: [0.6, 2, 6.2]}}}}", vesk))));
        // One step lets the world take in the box before Reach moves through it, and the step
        // after Destroy does the same for its removal.
        player.Step();
        EXPECT_TRUE(Reach().Includes(lawn)) << fmt::format("from {}", end);
        between.Destroy();
        player.Step();
    }
}

TEST_F(Park, EachPuzzleIsFoundAsItWasLeft) {
    Arrive();
    for (const ChainLink& link : Links()) {
        // Playing one link can complete others as well, and those need no round of their own.
        if (link.done()) continue;
        SCOPED_TRACE(link.name);
        PlayWithWhatItNeeds(link);
        ComeBack({"crane", "use_oil", "torque_compuerta", "hit_compuerta", "machine_coin", "machine_gun", "use_lever",
                  "machine_button"});
        // Fatal, unlike the checks below, because the remaining links are played by input.
        ASSERT_TRUE(InControl()) << "the crane's film on coming back";

        const auto& park = Nearest<GameplayControllerParque>();
        const bool jacketOpen = Completed(Puzzle::OPEN_CHAQUETA);
        EXPECT_EQ(park.usingChaqueta->children().at(0)->active(), jacketOpen);
        EXPECT_EQ(park.usingChaqueta->children().at(1)->active(), !jacketOpen);
        EXPECT_EQ(Item(Thing::LLAVE_GUARDA).object().active(), jacketOpen);

        const bool craneDone = Completed(Puzzle::ACTIVAR_GRUA);
        // The laid pipe's object stays in the scene and only its renderer is switched, while the
        // fence beneath it and the pipe on the hook are switched as whole objects.
        EXPECT_EQ(Named("LaidPipe").Require<ModelRenderer>().enabled(), craneDone);
        EXPECT_EQ(Named("LaidPipe/Fence").active(), !craneDone);
        EXPECT_EQ(Named("Crane/Turntable/Hook/Pipe").active(), !craneDone);
        EXPECT_FALSE(Named("CraneFilm/Camera").active());
        EXPECT_NEAR(Named("Crane/Turntable").transform().localEuler().y, craneDone ? 0 : 90, 1);
        for (const auto& lever : {park.lever1, park.lever2, park.lever3})
            EXPECT_EQ(lever->interactionAvailable, !craneDone);
        EXPECT_EQ(Nearest<InteractableGruaButton>().interactionAvailable, !craneDone);
        EXPECT_EQ(Hatch().canBeOpened, Completed(Puzzle::ENGRASAR_PUERTA_TUBERIA));
        // The pilot pushes the hatch over on its way to the can.
        const bool hatchDown = Found(Thing::BIDON_GASOLINA)();
        EXPECT_EQ(Hatch().interactionAvailable, !hatchDown);
        if (hatchDown) EXPECT_TRUE(Reach().Includes(inPumpHouse)) << "the hatch stands in the way again";

        const auto& machine = Nearest<GunMachineBehaviour>();
        // True only between coin and button: false before paying, true once paid, and false again
        // when the gun is out, so coming back in the middle must not lose the coin.
        EXPECT_EQ(machine.machineInUse,
                  Completed(Puzzle::USAR_MONEDA_MAQUINA) && !Completed(Puzzle::SACAR_PISTOLA_MAQUINA));
        EXPECT_EQ(Item(Thing::PISTOLA_PINTURA).object().active(), Completed(Puzzle::SACAR_PISTOLA_MAQUINA));
        // A prize left in the tray is found there, within reach.
        if (Completed(Puzzle::SACAR_PISTOLA_MAQUINA) && !Found(Thing::PISTOLA_PINTURA)())
            EXPECT_TRUE(Reach().CanUse(Item(Thing::PISTOLA_PINTURA).object()));
    }
    // Comes after the last ComeBack, so the gun must also have stayed in the hand across a change
    // of map.
    EXPECT_TRUE(PlayerCarries(Thing::PISTOLA_PINTURA));
}

TEST_F(Park, TheWrongLeversOnlyGroanAndTheEmptiedMachineSaysSo) {
    Arrive();
    // The levers start down and the pattern never has them all down.
    auto& button = Nearest<InteractableGruaButton>();
    player.Use(button);
    player.Until("the crane's answer", [] { return !Toast().empty(); }, 2);
    EXPECT_EQ(Toast(), TextOf("crane_message"));
    player.Wait(1);
    EXPECT_FALSE(Completed(Puzzle::ACTIVAR_GRUA));
    // A wrong pattern must leave the button usable, or the crane could never be started
    // afterwards.
    EXPECT_TRUE(button.interactionAvailable);

    Give(Thing::MONEDA);
    PlayLinks(player, PaintGunLinks());
    // Clears toasts left from playing the links, which would otherwise end the wait below at once.
    // The sound log starts only now for a similar reason: the gun's own delivery must not be
    // counted.
    MessagesManager::instance->DisableMessage();
    const SoundLog sounds;
    player.Use(Nearest<GunMachineBehaviour>().useMachineButton->Require<InteractableItemButton>());
    player.Until("the machine's answer", [] { return !Toast().empty(); }, 2);
    EXPECT_EQ(Toast(), TextOf("machine_button_not_interesting"));
    EXPECT_EQ(sounds.Count("machine_gun"), 0);
}

TEST_F(Park, TheCraneWaitsForEveryLeverOfThePattern) {
    Arrive();
    const auto& park = Nearest<GameplayControllerParque>();
    const Ref<LeverBehaviour> levers[] = {park.lever1, park.lever2, park.lever3};
    const PuzlesManager& run = *PuzlesManager::instance;
    // Read from the current run, so the test does not depend on which pattern the seed has drawn.
    const std::array<bool, 3> pattern = {run.lever1, run.lever2, run.lever3};
    const auto pressWith = [&](std::array<bool, 3> wanted) {
        for (std::size_t i = 0; i < 3; ++i) {
            // Using a lever flips it, so only those that differ are touched. If the pattern were
            // up, down, up, the first round would want down, down, up and the second up, up, up,
            // which flips the first two levers.
            if (levers[i]->activated == wanted[i]) continue;
            player.Use(*levers[i]);
            player.Wait(0.6f);
        }
        // The wrong answers all have the same text, so without this the toast of the previous
        // round would pass for the new one.
        MessagesManager::instance->DisableMessage();
        player.Use(Nearest<InteractableGruaButton>());
        player.Until("the crane's answer", [] { return !Toast().empty(); }, 2);
    };
    // Each lever alone off the pattern: a crane that ignored any one of them would start.
    for (std::size_t off = 0; off < 3; ++off) {
        std::array<bool, 3> wanted = pattern;
        wanted[off] = !wanted[off];
        pressWith(wanted);
        EXPECT_EQ(Toast(), TextOf("crane_message")) << "lever " << off + 1;
        EXPECT_FALSE(Completed(Puzzle::ACTIVAR_GRUA)) << "lever " << off + 1;
        player.Wait(1);
    }
    // The right pattern has to come last, because the button is no longer available once the crane
    // has run.
    pressWith(pattern);
    EXPECT_EQ(Toast(), TextOf("crane_message_work"));
    EXPECT_TRUE(Completed(Puzzle::ACTIVAR_GRUA));
}

TEST_F(Park, VeskPatrolsAllOfItWithTheGatesShutAndOpen) {
    Arrive();
    EXPECT_TRUE(PatrolsWholeMap());
    Grant(Puzzle::ACTIVAR_GRUA);
    Grant(Puzzle::ENGRASAR_PUERTA_TUBERIA);
    // Grant only marks the puzzles as completed. Entering the park again is what lays the pipe and
    // frees the hatch, which then still has to be pushed.
    ComeBack();
    OpenHatch();
    EXPECT_TRUE(PatrolsWholeMap());
}

}  // namespace
}  // namespace Testing
