/*
 * Plays the diner, where a worker's card opens the back rooms, a code found in a bin opens the
 * till, and the petrol can is filled. The tests play the chain from DinerLinks wholly or in part
 * and compare what can be reached before and after the card is used. Others move the items' start
 * places, or lay and throw items where they are hard to get at and check that they can still be
 * taken. Granted puzzles show in the map only after it is visited again.
 */
#include "engine/ui/text.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/item_reach.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/maps/map_test.h"
#include "game/patrol_check.h"
#include "game/player/hidding_place_behaviour.h"
#include "game/player/player_controller.h"
#include "game/world/container_behaviour.h"
#include "game/world/doors.h"
#include "game/world/machines.h"
#include "game/world/puzles_manager.h"
#include "game/world/use_puzle_item_action.h"

namespace Testing {
namespace {

using Puzzle = PuzleName;
using Thing = PuzleItemName;

// Adds to the map test the ways into the diner, a cut of its chain and a list of its bins.
class Diner : public MapTest {
protected:
    void Arrive() { Visit(GameScene::CAFETERIA); }

    /// With the empty can from the park in hand, as the chain brings it.
    void ArriveWithTheCan() {
        Arrive();
        Give(Thing::BIDON_GASOLINA);
    }

    /// The links up to and including the named one.
    static std::vector<ChainLink> LinksUpTo(std::string_view name) {
        std::vector<ChainLink> links = DinerLinks();
        // The named link is included by stepping one past it, so the name must be one of the
        // chain's.
        return {links.begin(), std::ranges::find(links, name, &ChainLink::name) + 1};
    }

    // The pointers belong to the map as loaded now, so the list is asked for afresh after each
    // visit and not kept.
    static std::vector<SceneObject*> Bins() {
        std::vector<SceneObject*> bins;
        for (const Ref<PapeleraBehaviour>& bin : Scenes::FindAll<PapeleraBehaviour>()) bins.push_back(&bin->object());
        return bins;
    }
};

constexpr Thing cards[] = {Thing::TARJETA_IDENTIFICACION_1, Thing::TARJETA_IDENTIFICACION_2,
                           Thing::TARJETA_IDENTIFICACION_3, Thing::TARJETA_IDENTIFICACION_4,
                           Thing::TARJETA_IDENTIFICACION_5, Thing::TARJETA_IDENTIFICACION_6,
                           Thing::TARJETA_IDENTIFICACION_7};
// A point on the floor of each of the back rooms.
constexpr Vec3 kitchen{-9, 0.02f, 6.3f}, store{0.5f, 0.02f, 7.8f}, office{5.8f, 0.02f, 8};

TEST_F(Diner, BothChainsCanBePlayedWithKeysAndByTouch) {
    // Seeds 1 and 2 play with keys and seed 3 by touch, each with its own draw of worker and bin.
    for (const std::uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        Start(seed, seed == 3);
        ArriveWithTheCan();
        // The rota's paper names tonight's worker, whose card opens the doors, and no other.
        const PuzlesManager& run = *PuzlesManager::instance;
        // Exactly the apron of tonight's worker may be showing. A second one would leave the
        // player unable to tell which card to take.
        for (const std::string& worker : run.trabajadores)
            EXPECT_EQ(Named("Apron/" + worker).active(), worker == run.trabajadores.at(run.idTrabajador)) << worker;
        PlayLinks(player, DinerLinks());
        EXPECT_TRUE(Item(Thing::BIDON_GASOLINA).object().Require<CombustibleBehaviour>().lleno);
        // The full can and the storeroom key end up in the van, and only the coin is still in hand
        // when the chain is done.
        EXPECT_TRUE(Item(Thing::BIDON_GASOLINA).data->insideVan);
        EXPECT_TRUE(Item(Thing::LLAVE_ALMACEN_CAFETERIA).data->insideVan);
        EXPECT_TRUE(PlayerCarries(Thing::MONEDA));
    }
}

TEST_F(Diner, TheCardDoorsKeepTheBackRoomsAndTheCodeKeepsTheTill) {
    ArriveWithTheCan();
    const Reach front;
    EXPECT_THAT(front.leaks, testing::IsEmpty());
    for (const Vec3 room : {kitchen, store, office}) EXPECT_FALSE(front.Includes(room)) << room.x << ", " << room.z;
    for (const SceneObject* bin : Bins()) EXPECT_FALSE(front.CanUse(*bin)) << bin->name;
    EXPECT_TRUE(front.CanUse(Named("Apron")));
    EXPECT_TRUE(front.CanUse(Named("Till")));
    EXPECT_TRUE(front.CanUse(Nearest<GasolineMachineBehaviour>().object()));
    for (const std::string_view reader : {"KitchenReader", "OfficeReader", "DeliveryReader"})
        EXPECT_TRUE(front.CanUse(Named(reader))) << reader;
    const auto hidingPlaces = Scenes::FindAll<HiddingPlaceBehaviour>();
    // Counts the hiding places whose spot for discovering the child can be reached. It takes the
    // reach as an argument, so the count can be made before and after the doors open.
    const auto canHide = [&](const Reach& reach) {
        return std::ranges::count_if(hidingPlaces, [&](const Ref<HiddingPlaceBehaviour>& place) {
            return reach.Includes(place->enemiePositionToDiscover->position());
        });
    };
    EXPECT_GE(canHide(front), 3);

    // Another worker's card and a press on the till's drawer leave everything shut.
    PlayLinks(player, LinksUpTo("read the rota"));
    const Thing tonight = PuzlesManager::instance->GetCardItemById();
    // Any card but tonight's will do: if the first card is tonight's the second is used, otherwise
    // the first.
    const Thing wrong = tonight == cards[0] ? cards[1] : cards[0];
    player.Fetch(wrong);
    player.Use(Named("KitchenReader").Require<UsePuzleItemAction>());
    player.Wait(0.5f);
    EXPECT_EQ(Toast(), Localization::Translate("message_usecard_wrong"));
    EXPECT_FALSE(Completed(Puzzle::USE_CARD));
    // A new Reach is needed here, since the one called front was measured before the card was
    // tried and could not show a door that opened.
    EXPECT_FALSE(Reach().Includes(kitchen));
    ContainerBehaviour& till = Named("Till/Drawer").Require<ContainerBehaviour>();
    // The drawer itself is pressed, not the till's keys. It must stay locked and answer with the
    // hint about the code.
    player.Use(till);
    player.Wait(1);
    EXPECT_EQ(till.state, ContainerState::CLOSED_WITH_KEY);
    EXPECT_EQ(Toast(), Localization::Translate("message_register_code"));

    PlayLinks(player, LinksUpTo("use the card"));
    const Reach back;
    for (const Vec3 room : {kitchen, store, office}) EXPECT_TRUE(back.Includes(room)) << room.x << ", " << room.z;
    for (const SceneObject* bin : Bins()) EXPECT_TRUE(back.CanUse(*bin)) << bin->name;
    // With the back rooms open every hiding place counts, not just three. The signed size matches
    // the signed count it is compared with.
    EXPECT_EQ(canHide(back), std::ssize(hidingPlaces));
    EXPECT_THAT(back.leaks, testing::IsEmpty());
}

TEST_F(Diner, EveryStartPlaceLiesBehindItsOwnGate) {
    Arrive();
    const auto startAll = [this](std::size_t place) {
        // The list of items can hold ones from other maps, such as those the child carries, so
        // only records that belong to the diner are moved.
        for (const Ref<PuzleItemBehaviour>& item : InteractableItemsManager::instance->puzleItemInstances) {
            PuzleItemData& record = *item->data;
            if (MapOf(record.name) == GameScene::CAFETERIA)
                record.sceneLocation = record.locations[std::min(place, record.locations.size() - 1)];
        }
        // The visit comes after all the records are written, because the items take their places
        // when the map is loaded.
        Visit(GameScene::CAFETERIA);
    };
    const auto reachable = [](const Reach& reach, Thing thing) { return reach.CanUse(Item(thing).object()); };
    for (std::size_t place = 0; place < 3; ++place) {
        SCOPED_TRACE(place);
        startAll(place);
        const Reach front;
        // Every card has to lie in front of the doors at each of its places. Tonight's card shut
        // in behind the doors it opens could never be fetched.
        for (const Thing card : cards) EXPECT_TRUE(reachable(front, card)) << NameOf(card);
        EXPECT_FALSE(reachable(front, Thing::LLAVE_ALMACEN_CAFETERIA));
        EXPECT_FALSE(reachable(front, Thing::MONEDA));
    }
    // All three gates are granted at once: the doors, the searched bin and the opened till. The
    // code appears only after the bin is searched, and the coin lies behind the till.
    for (const Puzzle opened : {Puzzle::USE_CARD, Puzzle::PAPELERA_CAFETERIA, Puzzle::CAJA_REGISTRADORA}) Grant(opened);
    for (std::size_t place = 0; place < 3; ++place) {
        SCOPED_TRACE(place);
        startAll(place);
        const Reach open;
        for (const Thing thing : {Thing::LLAVE_ALMACEN_CAFETERIA, Thing::CODIGO_REGISTRADORA, Thing::MONEDA})
            EXPECT_TRUE(reachable(open, thing)) << NameOf(thing);
    }
}

TEST_F(Diner, EachVisitHidesTheCodeInOneBinDrawnAfresh) {
    std::set<std::string> drawn;
    // Twelve visits must between them draw every bin, so the number has to suit the number of
    // bins. With three bins drawn evenly, one given bin would be missed all twelve times with a
    // chance of (2/3)^12, below 1 percent.
    for (int visit = 0; visit < 12; ++visit) {
        Arrive();
        std::vector<std::string> withCode;
        for (const SceneObject* bin : Bins()) {
            if (bin->Require<PapeleraBehaviour>().hasCode) withCode.push_back(bin->name);
        }
        // Stops the test here on any other count, since front() below needs a bin in the list.
        ASSERT_EQ(withCode.size(), 1);
        drawn.insert(withCode.front());
    }
    EXPECT_EQ(drawn.size(), Bins().size());
}

TEST_F(Diner, TheFireExitLetsTheChildOutOfTheKitchenButNotIn) {
    Arrive();
    // The card puzzle is granted and the map loaded again, so that the child can walk into the
    // kitchen without playing the chain.
    Grant(Puzzle::USE_CARD);
    ComeBack();
    OneDirectionDoor& door = Named("FireExit/Leaf").Require<OneDirectionDoor>();
    // The two points lie at the same z on either side of the door, so the straight way between
    // them leads through it.
    constexpr Vec3 inside{-13, 0.02f, 8.5f}, outside{-16, 0, 8.5f};

    player.WalkTo(inside);
    player.WalkTo(outside);
    EXPECT_LT(FlatDistance(Feet(), outside), 0.6f);
    // Walking out opened the door from the inside, and the door records that it was the player who
    // did it.
    EXPECT_TRUE(door.openedByPlayer);

    player.Wait(2);
    // The wait gives the door time to fall shut. Were it still open, the press below would say
    // nothing about being refused from outside.
    ASSERT_EQ(door.state, ContainerState::CLOSED);
    player.Use(door);
    player.Wait(1);
    EXPECT_EQ(door.state, ContainerState::CLOSED);
    EXPECT_EQ(Toast(), Localization::Translate("canenter_direction"));
}

TEST_F(Diner, WhatComesToRestJustInsideTheFireExitIsSentBackToAChildOutside) {
    // The mesh runs through the shut fire exit, since Vesk opens it from either side; the child cannot from outside.
    Arrive();
    constexpr Vec3 justInside{-13.79f, 0.05f, 8.48f};
    PuzleItemBehaviour& card = Item(Thing::TARJETA_IDENTIFICACION_5);
    // Lays the card just inside the door, lets two seconds pass and returns where it is then. The
    // card is given anew each time, so both calls start from the hand wherever the first one left
    // it.
    const auto layInside = [&] {
        Give(Thing::TARJETA_IDENTIFICACION_5);
        player.PutDown();
        card.transform().SetPosition(justInside);
        player.Wait(2);
        return card.transform().position();
    };

    player.WalkTo({-15.5f, 0, 8});
    const Vec3 fromOutside = layInside();
    // The two checks go together: the card has left the spot where it was laid, and it lies near
    // its return place and not just somewhere else.
    EXPECT_GT(FlatDistance(fromOutside, justInside), 1) << fmt::format("{}", fromOutside);
    EXPECT_LT(FlatDistance(fromOutside, card.ReturnPlace()), 0.5f) << fmt::format("{}", fromOutside);

    // Let in as Vesk would let it in, it can.
    PlayerController::instance->PlaceAt({-12.8f, 0.02f, 7.6f});
    const Vec3 fromInside = layInside();
    // The same spot is now fine, because the child stands inside. Whether an item is sent back
    // depends on where the child is and not on the spot alone.
    EXPECT_LT(FlatDistance(fromInside, justInside), 0.2f) << fmt::format("{}", fromInside);
    EXPECT_NO_THROW(player.Take(Thing::TARJETA_IDENTIFICACION_5));
}

TEST_F(Diner, EachPuzzleIsFoundAsItWasLeft) {
    ArriveWithTheCan();
    for (const ChainLink& link : DinerLinks()) {
        if (link.done()) continue;
        SCOPED_TRACE(link.name);
        PlayLinks(player, {link});
        ComeBack({"grant_access", "register_open", "drawer_open", "check_bin", "fill_combustible"});

        // One puzzle governs all three doors and all three readers, so a single flag is compared
        // with each of them.
        const bool unlocked = Completed(Puzzle::USE_CARD);
        for (const std::string_view door : {"KitchenDoor", "OfficeDoor", "DeliveryDoor"}) {
            const ContainerState state = Named(fmt::format("{}/Leaf", door)).Require<ContainerBehaviour>().state;
            EXPECT_EQ(state == ContainerState::CLOSED_WITH_KEY, !unlocked) << door;
        }
        for (const std::string_view reader : {"KitchenReader", "OfficeReader", "DeliveryReader"}) {
            EXPECT_EQ(Named(fmt::format("{}/Green", reader)).active(), unlocked) << reader;
            EXPECT_EQ(Named(fmt::format("{}/Red", reader)).active(), !unlocked) << reader;
            // A reader is no longer offered once the doors are unlocked, and before that it must
            // still be usable after a return.
            EXPECT_EQ(Named(reader).Require<UsePuzleItemAction>().interactionAvailable, !unlocked) << reader;
        }
        const bool searched = Completed(Puzzle::PAPELERA_CAFETERIA);
        for (const SceneObject* bin : Bins())
            EXPECT_EQ(bin->Require<PapeleraBehaviour>().interactionAvailable, !searched) << bin->name;
        // The code's object exists all along but stays inactive until a bin has given it up.
        EXPECT_EQ(Item(Thing::CODIGO_REGISTRADORA).object().active(), searched);
        const bool opened = Completed(Puzzle::CAJA_REGISTRADORA);
        EXPECT_EQ(Named("Till").Require<CajaRegistradoraBehaviour>().interactionAvailable, !opened);
        // A paid-out drawer comes back open, not merely unlocked, and an untouched one comes back
        // locked.
        EXPECT_EQ(Named("Till/Drawer").Require<ContainerBehaviour>().state,
                  opened ? ContainerState::OPENED : ContainerState::CLOSED_WITH_KEY);
        EXPECT_EQ(Item(Thing::BIDON_GASOLINA).object().Require<CombustibleBehaviour>().lleno,
                  Completed(Puzzle::LOAD_COMBUSTIBLE_HOLDER));
    }
}

// Apart, so that the two half-hours run side by side.
TEST_F(Diner, VeskPatrolsAllOfItWhileTheCardDoorsAreLocked) {
    Arrive();
    EXPECT_TRUE(PatrolsWholeMap());
}

TEST_F(Diner, VeskPatrolsAllOfItOnceTheCardDoorsAreUnlocked) {
    Arrive();
    // The grant has to come before the second arrival, which loads the doors unlocked.
    Grant(Puzzle::USE_CARD);
    Arrive();
    // Stops before the long patrol if the doors are still locked, as it would then only repeat the
    // test above.
    ASSERT_EQ(Named("KitchenDoor/Leaf").Require<ContainerBehaviour>().state, ContainerState::CLOSED);
    EXPECT_TRUE(PatrolsWholeMap());
}

TEST_F(Diner, TheCodeSentBackGoesToTheLidOfItsBinWhereTheHandCanTakeItAgain) {
    ArriveWithTheCan();
    PlayLinks(player, LinksUpTo("use the card"));
    // Overrides the random draw so that the code is known to be in the kitchen bin. This must
    // follow the last visit, since each visit draws again.
    for (SceneObject* bin : Bins()) bin->Require<PapeleraBehaviour>().hasCode = bin->name == "KitchenBin";
    player.UseAndHold(Named("KitchenBin").Require<PapeleraBehaviour>());
    player.Until("the code in hand", [] { return PlayerCarries(Thing::CODIGO_REGISTRADORA); });
    // Read while the code is in hand, so it is the place set by taking it from the bin.
    const Vec3 takenAt = Item(Thing::CODIGO_REGISTRADORA).ReturnPlace();

    // Whatever sends it back, as when it comes to rest where no hand can take it, sends it there.
    player.ThrowAt({-9, 0, 7});
    player.Wait(1);
    Item(Thing::CODIGO_REGISTRADORA).Recover();
    player.Wait(1);
    // The distance counts height as well, so the code lying on the floor beside the bin would not
    // pass for the lid.
    EXPECT_LT(glm::distance(Item(Thing::CODIGO_REGISTRADORA).transform().position(), takenAt), 0.3f);
    EXPECT_NO_THROW(player.Take(Thing::CODIGO_REGISTRADORA));
}

TEST_F(Diner, TheCodeThrownOntoTheLockersComesBackToWhereItWasTaken) {
    // The light paper flies far: thrown up from before the lockers, it lands on their tops, where no hand reaches.
    ArriveWithTheCan();
    PlayLinks(player, LinksUpTo("use the card"));
    player.WalkTo({3, 0.02f, 3});
    Give(Thing::CODIGO_REGISTRADORA);
    // The code was given and not taken from a bin here, so its return place is kept now, before
    // the throw, to compare with later.
    const Vec3 takenAt = Item(Thing::CODIGO_REGISTRADORA).ReturnPlace();
    const Vec3 eyes = Feet() + Axis::up * PlayerController::instance->EyeHeight(true);
    // Aims at a point 2 units from the eyes, 40 degrees above level and toward positive z: about
    // 1.29 up and 1.53 ahead.
    player.ThrowAt(eyes + Vec3(0, std::sin(glm::radians(40.0f)), std::cos(glm::radians(40.0f))) * 2.0f);
    player.Wait(4);
    const Vec3 lies = Item(Thing::CODIGO_REGISTRADORA).transform().position();
    // A height below 1 rules out the locker tops. The flat distance that follows would not notice
    // the code lying above its place.
    EXPECT_LT(lies.y, 1) << fmt::format("{}", lies);
    EXPECT_LT(FlatDistance(lies, takenAt), 0.5f) << fmt::format("{}", lies);
    EXPECT_NO_THROW(player.Take(Thing::CODIGO_REGISTRADORA));
}

TEST_F(Diner, WhatLiesOnTheCartonsOnThePalletIsTakenFromBesideThem) {
    // The mesh runs up onto the cartons from the pallet, a step higher than the body can climb.
    ArriveWithTheCan();
    PlayLinks(player, LinksUpTo("use the card"));
    Give(Thing::CODIGO_REGISTRADORA);
    player.PutDown();
    PuzleItemBehaviour& code = Item(Thing::CODIGO_REGISTRADORA);
    // The code is set down in the air over the cartons and given two seconds to settle.
    code.transform().SetPosition({-1.25f, 0.6f, 10.25f});
    player.Wait(2);
    // Must hold for the rest to mean anything, since a code that slid to the floor could be taken
    // without trouble.
    ASSERT_GT(code.transform().position().y, 0.5f) << "on the cartons";
    EXPECT_TRUE(CanBeTakenAgain(code.object().Require<Collider>()));
    // The child stands 0.4 short of the code in z and at pallet height, about 0.44 below where the
    // code was placed.
    player.WalkTo({-1.25f, 0.16f, 9.85f});
    EXPECT_NO_THROW(player.Take(Thing::CODIGO_REGISTRADORA));
    // Feet still below 0.3 show that the code was taken from beside the cartons and not by getting
    // up onto them.
    EXPECT_LT(Feet().y, 0.3f);
}

}  // namespace
}  // namespace Testing
