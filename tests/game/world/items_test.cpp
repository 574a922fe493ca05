/*
 * Runs whole scenes to check what becomes of items: where a run first puts them, what a change of
 * map or a new run does to them, and where throws, shots and impacts end. Start places are
 * registered before Play begins a run; then Give, Stand and ThrowAt act through the player, and
 * TravelTo or QuitToMenu ends the stay on a map or the run. Results are read from the scene, from
 * each item's data and from managers reached through their static instance. Those managers carry
 * state from one step to the next, so the order of steps within a test matters.
 */
#include "engine/render/model_renderer.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/items/weapons.h"
#include "game/world/doors.h"
#include "game/world/machines.h"
#include "game/world/van.h"
#include "game/world/world_test.h"

namespace Game {
namespace {

using enum GameScene;
using enum PuzleItemName;

class Items : public WorldTest {
protected:
    // Reads the transform without asking whether the item is shown, so a hidden item gives a
    // position too. Pair it with Shown where that matters.
    static Vec3 PlaceOf(PuzleItemName name) { return Item(name).transform().position(); }
    static bool Shown(PuzleItemName name) { return Item(name).object().active(); }

    /// Stands in the van and puts the carried item down there.
    void Stow() {
        // Both points are in the van's own space, so the same numbers serve wherever the van is
        // parked. The item is aimed 0.8 m further in than the feet and 0.3 m to the side.
        // Something must already be in the hand.
        const Transform& van = Named("Van").transform();
        Stand(van.ToWorld({0, 0.55f, -2}));
        ThrowAt(van.ToWorld({0.3f, 0.55f, -1.2f}));
    }
};

TEST_F(Items, EachRunDrawsNewStartPlacesAndTheGuardsKeyIsInTheJacketDrawn) {
    Places("rope", "[{scene: BARRIO, position: [1, 0, 5]}, {scene: BARRIO, position: [2, 0, 5]}]");
    // The holders are listed out of order on purpose: using the jacket number as an index into
    // this list would fail, since jacket 0 would get the first entry, which is holder 2.
    Places("guard_key", "[{scene: PARQUE, holderID: 2}, {scene: PARQUE, holderID: 0}, {scene: PARQUE, holderID: 1}]");
    Play();

    std::set<float> ropePlaces;
    std::set<int> jackets;
    // Reset and Initialize draw again without loading the map. If the draws are even, 30 of them
    // miss one of three jackets about once in 60,000 times, so the exact sets below are steady.
    for (int run = 0; run < 30; ++run) {
        InteractableItemsManager::instance->ResetData();
        InteractableItemsManager::instance->Initialize(BARRIO, {}, true);
        ropePlaces.insert(PlaceOf(ROPE).x);
        jackets.insert(PuzlesManager::instance->idChaqueta);
        EXPECT_EQ(Item(LLAVE_GUARDA).data->sceneLocation->holderID, PuzlesManager::instance->idChaqueta);
    }
    EXPECT_EQ(ropePlaces, std::set({1.0f, 2.0f}));
    EXPECT_EQ(jackets, std::set({0, 1, 2}));
    EXPECT_TRUE(Shown(ROPE));
    EXPECT_FALSE(Shown(LLAVE_GUARDA)) << "belongs to another map";
    EXPECT_FALSE(Shown(MONEDA)) << "has no start place";
}

TEST_F(Items, AnItemStaysWhereItWasLeftTravelsInTheHandOrTheVanAndIsGoneOnceUsedUp) {
    StandIn(CAFETERIA, "- {template: places/holder, with: {id: 3}, at: [5, 1, 5], yaw: 90}");
    Places("coin", "[{scene: CAFETERIA, holderID: 3, position: [0, 0, 1]}]");
    Places("pliers", "[{scene: PARQUE}]");
    Play(PARQUE);
    // The pliers have a start place on this very map, so their absence at the end can come only
    // from being used up, not from having nowhere to be.
    Give(ALICATES);
    player().OnUseCurrentItem();
    Give(PALANCA);
    ThrowAt({0, 0, 3});
    const Vec3 leftAt = PlaceOf(PALANCA);
    Give(ACEITERA);
    Stow();
    // Kept relative to the van, because the van may stand elsewhere on the next map while its
    // cargo has to keep its place inside.
    const Vec3 inVan = Named("Van").transform().ToLocal(PlaceOf(ACEITERA));
    Give(BALON_RUGBY);

    // Logging starts after the last Give, so a grab sound counted here would come from the journey
    // putting the ball back in the hand.
    SoundLog sounds;
    TravelTo(CAFETERIA);
    RunFor(1);
    // The coin's place is relative to its holder: a yaw of 90 turns the offset (0, 0, 1) into (1,
    // 0, 0), and the holder at (5, 1, 5) makes that (6, 1, 5).
    EXPECT_THAT(PlaceOf(MONEDA), IsNear(Vec3(6, 1, 5), 0.001f));
    EXPECT_FALSE(Shown(PALANCA));
    EXPECT_TRUE(Shown(ACEITERA));
    EXPECT_THAT(Named("Van").transform().ToLocal(PlaceOf(ACEITERA)), IsNear(inVan, 0.01f));
    EXPECT_TRUE(player().IsCarrying(BALON_RUGBY) && Shown(BALON_RUGBY) && hud().dropButton->active());
    EXPECT_EQ(sounds.Count("grab_item"), 0);

    // Out of the van, it stays behind like any other.
    Stand({0, 0, 0});
    ThrowAt({0, 0, 1});
    Give(ACEITERA);
    ThrowAt({1, 0, 0});
    TravelTo(PARQUE);
    EXPECT_TRUE(Shown(PALANCA));
    EXPECT_THAT(PlaceOf(PALANCA), IsNear(leftAt, 0.01f));
    // Each is absent for its own reason: the pliers were used up, the oil can and the ball were
    // put down on the other map, and the coin has its start place there.
    for (const auto elsewhere : {ALICATES, ACEITERA, BALON_RUGBY, MONEDA})
        EXPECT_FALSE(Shown(elsewhere)) << NameOf(elsewhere);
}

TEST_F(Items, ASlingshotLeftAtHomeTurnsUpInTheWarehouseUnlessThePlayerWasCaughtThere) {
    const struct {
        bool moved, caught, inWarehouse;
    } cases[] = {{false, false, true}, {true, false, true}, {true, true, false}};
    Places("slingshot", "[{scene: BARRIO, position: [0, 0, 5]}, {scene: ALMACEN, position: [7, 0, 7]}]");
    // Each case is a run of its own. The check right after Play also shows that the slingshot is
    // back at its first place, whatever the case before did with it.
    for (const auto& [moved, caught, inWarehouse] : cases) {
        Play();
        EXPECT_THAT(PlaceOf(TIRACHINAS), IsNear(Vec3(0, 0, 5), 0.001f));
        if (moved) {
            Give(TIRACHINAS);
            ThrowAt({0, 0, 1});
        }
        // Set directly instead of staging a catch, and before the journey whose outcome it
        // decides.
        VeskBehaviour::instance->trappedPlayerOnBarrio = caught;
        TravelTo(ALMACEN);
        EXPECT_EQ(Shown(TIRACHINAS), inWarehouse) << "moved " << moved << ", caught " << caught;
        QuitToMenu();
    }
}

TEST_F(Items, ARunAfterOneThatWasGivenUpStartsCleanAndKeepsItsFirstCargo) {
    Play();
    // Leaves three traces behind: a crowbar in the van, a can in the hand, and petrol in that can.
    // The second run must show none of them, yet still carry the cargo that it loads itself.
    Give(PALANCA);
    Stow();
    dynamic_cast<CombustibleBehaviour&>(Give(BIDON_GASOLINA)).FillCombustible();
    QuitToMenu();

    Play();
    EXPECT_FALSE(player().carryingItem);
    EXPECT_FALSE(dynamic_cast<CombustibleBehaviour&>(Item(BIDON_GASOLINA)).lleno);
    Give(BIDON_GASOLINA);
    Stow();
    TravelTo(PARQUE);
    EXPECT_TRUE(Shown(BIDON_GASOLINA));
    EXPECT_FALSE(Shown(PALANCA));
}

TEST_F(Items, WhatGoesWhereThePlayerCannotFollowReturnsToWhereItWasTaken) {
    Play(PARQUE);
    const Vec3 takenAt{0, 0, 0.5f};
    Give(PALANCA);
    Stand({0, 0, 29});
    ThrowAt({0, 3, 40});
    EXPECT_THAT(PlaceOf(PALANCA), IsNear(takenAt, 0.2f)) << "off the edge";

    // A length of 20 around z 12 reaches from z 2 to z 22, so a throw at z 5 comes down inside.
    // Beyond z 2 is therefore what proves, once the puzzle is complete, that the item was left
    // there.
    Spawn("{template: places/out_of_reach, at: [0, 0, 12], with: {width: 20, length: 20, until: ACTIVAR_GRUA}}");
    Stand({0, 0, 0});
    Give(PALANCA);
    ThrowAt({0, 0, 5});
    EXPECT_THAT(PlaceOf(PALANCA), IsNear(takenAt, 0.2f)) << "behind a gate";

    PuzlesManager::instance->OnCompletePuzle(PuzleName::ACTIVAR_GRUA);
    Give(PALANCA);
    ThrowAt({0, 0, 5});
    EXPECT_GT(PlaceOf(PALANCA).z, 2) << "once the gate is open";

    // Gives where it was taken.
    const auto leaveAsItFlies = [&](Vec3 from, Vec3 aim, float seconds) {
        Give(PALANCA);
        // Asked while the crowbar is still in the hand, since the player may no longer be at the
        // origin and takenAt would not hold. The map is then left after the given seconds, with
        // the throw unfinished.
        const Vec3 taken = Item(PALANCA).ReturnPlace();
        Stand(from);
        LookAt(aim);
        Press(MouseButton::Right);
        RunFor(seconds);
        TravelTo(ALMACEN);
        TravelTo(PARQUE);
        return taken;
    };
    Vec3 taken = leaveAsItFlies({0, 0, 29}, {0, 3, 40}, 0.8f);
    EXPECT_THAT(PlaceOf(PALANCA), IsNear(taken, 0.2f)) << "still falling as the map was left";
    // Where it lands is not yet known to be within reach.
    Spawn("{at: [0, 2.2, 2.5], BoxCollider: {size: [3, 0.1, 2]}}");
    taken = leaveAsItFlies({0, 0, 0}, {0, 2.3f, 2.5f}, 0.3f);
    EXPECT_THAT(PlaceOf(PALANCA), IsNear(taken, 0.2f)) << "on its way onto a ledge as the map was left";

    // Sending it back to where it was taken, inside the same volume, would drop it there again and again.
    Spawn("{template: places/out_of_reach, at: [0, 0, -8], with: {width: 6, length: 6}}");
    // The volume spans z -11 to -5, so the place of taking and the place of landing are both
    // inside it.
    Stand({0, 0, -8});
    Give(PALANCA);
    ThrowAt({0, 0, -9.5f});
    const Vec3 restsAt = PlaceOf(PALANCA);
    // Opened after the landing, so that the first impact is not counted and a repeated drop would
    // be.
    SoundLog sounds;
    RunFor(2);
    EXPECT_THAT(PlaceOf(PALANCA), IsNear(restsAt, 0.01f)) << "taken and left in the same volume";
    EXPECT_EQ(sounds.Count("impact_metal"), 0);
}

TEST_F(Items, AnyItemCanBeThrownIntoTheVanFromOutside) {
    Play();
    VanSceneBehaviour::instance->door->Open();
    const Transform& van = Named("Van").transform();
    Stand(van.ToWorld({0, 0, -4.5f}));
    for (const auto& item : InteractableItemsManager::instance->puzleItemInstances) {
        Give(item->itemName);
        ThrowAt(van.ToWorld({0, 1.2f, -0.2f}));
        EXPECT_TRUE(item->data->insideVan) << NameOf(item->itemName);
        // Put away, so that it does not lie in the path of the next item.
        item->object().SetActive(false);
    }
}

TEST_F(Items, NothingIsDroppedOrShotThroughAWall) {
    Play();
    // The near face is at 0.42 - 0.1 = 0.32, which is why the limit below is 0.33. The wall
    // reaches from the ground to 3 m.
    Spawn("{at: [0, 1.5, 0.42], BoxCollider: {size: [30, 3, 0.2]}}");
    for (const auto& item : InteractableItemsManager::instance->puzleItemInstances) {
        // Laid a metre behind the player, on the near side of the wall, and taken by a direct
        // call, so the player need not look at it.
        item->SetLocation({{0, 0, -1}}, nullptr);
        item->Interact();
        RunFor(0.4f);
        LookAt({0, 1.275f, 10});
        player().Shoot();
        Press(MouseButton::Right);
        RunFor(1);
        EXPECT_LT(item->transform().position().z, 0.33f) << NameOf(item->itemName);
        for (const auto& stone : Scenes::FindAll<PiedraBehaviour>()) EXPECT_LT(stone->transform().position().z, 0.33f);
        // A paint ball is gone soon after it lands, but its splash stays where it did.
        for (const auto& splash : Scenes::FindAll<Decal>()) EXPECT_LT(splash->transform().position().z, 0.33f);
        item->object().SetActive(false);
    }
}

TEST_F(Items, ACutSceneStopsAHeldSearchAndWhatItHidInTheHandIsNeverLeftHidden) {
    Play();
    Make<PapeleraBehaviour>("{template: cafeteria/bin, at: [0, 0, 1.2]}");
    PuzleItemBehaviour& carried = Give(PALANCA);
    UseAt({0, 0.4f, 1.2f});
    // Without a search under way, the checks after the cut-scene would pass with nothing tested.
    ASSERT_TRUE(hud().loadingInteraction);
    hud().OnEnterCutscene(false);
    // Long enough for a search that had gone on to finish and show its message.
    RunFor(5);
    EXPECT_FALSE(hud().loadingInteraction);
    EXPECT_NE(Toast(), TextOf("message_bin_empty")) << "searched through the cut-scene";
    hud().OnExitCinematic(false);
    EXPECT_TRUE(carried.object().active());

    // As a catch does, or a machine that takes what is in the hand once loaded.
    hud().OnEnterCutscene(false);
    // No exit from the cut-scene follows this time, so the item has to be shown again because it
    // left the hand.
    player().DropItem();
    RunFor(1);
    EXPECT_TRUE(carried.object().active());
}

TEST_F(Items, AnImpactIsAsLoudAsTheSurfaceIsHard) {
    const struct {
        const char* tag;
        float volume;
    } cases[] = {{"StonesFloor", 1}, {"Grass", 0.5f}, {"Door", 0}};
    Play();
    // Two metres high around the origin, so its top is at y 1, where the player stands. Only the
    // tag changes between cases.
    SceneObject& mat = Spawn("{BoxCollider: {size: [20, 2, 20]}}");
    Stand({0, 1, 0});
    for (const auto& [tag, volume] : cases) {
        mat.tag = tag;
        Give(PALANCA);
        SoundLog sounds;
        ThrowAt({0, 1, 1});
        // The count is tested first, since front() on an empty log is undefined. A silent landing
        // is read as volume 0, so the last case accepts either no sound or one at no volume.
        EXPECT_EQ(sounds.Count("impact_metal") > 0 ? sounds.started.front().volume : 0, volume) << tag;
    }
}

TEST_F(Items, WeaponsCountTheirShotsHitWhatIsLookedAtAndKeepTheirButtonWhenSwapped) {
    Play();
    SceneObject& wall = Spawn("{at: [0, 1.5, 6], BoxCollider: {size: [10, 3, 0.2]}}");
    auto& heard = wall.Add<Testing::Witness>();
    auto& slingshot = dynamic_cast<TirachinasBehaviour&>(Give(TIRACHINAS));
    // The third stone is the last one: the shoot button then gives way to the recharge button,
    // until the video brings the count to 5.
    for (int press = 0; press < 3; ++press) Press(Key::R);
    RunFor(0.5f);
    EXPECT_EQ(std::ranges::count(heard.Take(), "hit Stone"), 3);
    EXPECT_TRUE(!hud().shootButton->active() && hud().rechargeWeaponVideoButton->active());
    EXPECT_FALSE(slingshot.conMunicion->active());
    slingshot.OnRechargeWithVideo();
    EXPECT_EQ(slingshot.municion, 5);

    Give(PISTOLA_PINTURA);
    EXPECT_FALSE(slingshot.playerOwned);
    Press(Key::R);
    // Outlasts the stones and the paint ball, so that the splash is all that is left. It is
    // expected at eye height on the wall's near face, 6 - 0.1 = 5.9.
    RunFor(4);
    const auto splashes = Scenes::FindAll<Decal>();
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_THAT(splashes[0]->transform().position(), IsNear(Vec3(0, 1.275f, 5.9f), 0.15f));
    EXPECT_FALSE(Scenes::Find<PiedraBehaviour>() || Scenes::Find<BolaPinturaBehaviour>());
}

}  // namespace
}  // namespace Game
