#include "game/items/puzle_item_behaviour.h"
#include "game/maps/map_test.h"
#include "game/patrol_check.h"
#include "game/world/use_animation_action.h"

namespace Testing {
namespace {

using Barrio = MapTest;

TEST_F(Barrio, TheRopeIsTheOnlyWayOutAndTheStreetHasNoLeak) {
    Visit(GameScene::BARRIO);
    std::vector<ChainLink> links = HomeLinks();
    const auto upTo = [&](std::string_view name) {
        return std::vector(links.begin(), std::ranges::find(links, name, &ChainLink::name) + 1);
    };
    const SceneObject& map = Item(PuzleItemName::MAP).object();

    PlayLinks(player, upTo("open the window"));
    const Reach indoors;
    EXPECT_TRUE(std::ranges::all_of(indoors.places, [](Vec3 feet) { return feet.y > 2.9f; }));
    EXPECT_FALSE(indoors.CanUse(map));

    PlayLinks(player, upTo("tie the rope"));
    const Reach outdoors;
    EXPECT_TRUE(outdoors.CanUse(map));
    EXPECT_TRUE(outdoors.CanUse(Item(PuzleItemName::TIRACHINAS).object()));
    EXPECT_THAT(outdoors.leaks, testing::IsEmpty());
}

TEST_F(Barrio, EachPuzzleIsFoundAsItWasLeft) {
    Visit(GameScene::BARRIO);
    for (const ChainLink& link : HomeLinks()) {
        if (link.done()) continue;
        PlayLinks(player, {link});
        ComeBack({"open_window", "put_rope", "put_map"});
        EXPECT_GT(Named("Sash").transform().localPosition().y, 0.7f);
        EXPECT_EQ(Named("TiedRope").active(), Completed(PuzleName::PLACE_ROPE));
        EXPECT_EQ(Named("RopeHook").active(), !Completed(PuzleName::PLACE_ROPE));
        EXPECT_EQ(Named("Van/RouteMap").active(), Completed(PuzleName::PLACE_MAP));
    }
}

TEST_F(Barrio, TheRopeLeadsBackUp) {
    Visit(GameScene::BARRIO);
    PlayLinks(player, HomeLinks());
    player.WalkTo({-3.5f, 0.25f, 11.9f});
    player.LookAt({-3.5f, 1.5f, 12.75f});
    player.hands.Do(Action::use);
    player.Wait(1);
    EXPECT_NEAR(Feet().y, 3, 0.1);
}

TEST_F(Barrio, VeskPatrolsAllOfIt) {
    Visit(GameScene::BARRIO);
    PlayLinks(player, HomeLinks());
    EXPECT_TRUE(PatrolsWholeMap());
}

}  // namespace
}  // namespace Testing
