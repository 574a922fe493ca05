/*
 * Plays the child's home street: out of the upstairs room by the rope, back up again, and on to
 * the ending's last picture. The chain of links from HomeLinks drives the tests, and reach is
 * measured between links to show that the rope is what joins the room to the street. One test
 * needs no play at all and projects points through the final camera for several screen shapes.
 */
#include "engine/render/camera.h"
#include "engine/render/model.h"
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
    // Copies the links from the first up to and including the named one. The name must be in the
    // chain, as the step past the found link would otherwise run beyond the end.
    const auto upTo = [&](std::string_view name) {
        return std::vector(links.begin(), std::ranges::find(links, name, &ChainLink::name) + 1);
    };
    const SceneObject& map = Item(PuzleItemName::MAP).object();

    PlayLinks(player, upTo("open the window"));
    const Reach indoors;
    // The upper floor lies at about height 3, so a single reachable spot below 2.9 would mean a
    // way down without the rope.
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
        // This holds after every link without a condition, so opening the window has to be the
        // first link that is still undone.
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
    // The child starts at height 0.25, and height 3 is the upper floor.
    EXPECT_NEAR(Feet().y, 3, 0.1);
}

TEST_F(Barrio, TheEndingsLastShotHasTumboInTheMiddleAndNoFurnitureCutByItsEdgesOnAnyScreen) {
    Visit(GameScene::BARRIO);
    const Viewpoint shot = Named("FinalCamera").Require<Camera>().viewpoint();
    const auto corners = [](const SceneObject& thing, std::string_view model) {
        // Takes the eight corners of the model's bounding box and carries them into the world with
        // the object's transform.
        const Extent extent = Resources::Load<Model>(model)->extent();
        std::vector<Vec3> points;
        for (const float x : {extent.min.x, extent.max.x}) {
            for (const float y : {extent.min.y, extent.max.y}) {
                for (const float z : {extent.min.z, extent.max.z})
                    points.push_back(thing.transform().ToWorld({x, y, z}));
            }
        }
        return points;
    };
    // The desk's chair and the wardrobe stand beside the camera, where a wide screen would show an edge of them.
    std::vector<Vec3> beside = corners(*Named("Bedroom/Desk").children().back(), "props/chair");
    std::ranges::copy(corners(Named("Bedroom/Wardrobe"), "barrio/wardrobe"), std::back_inserter(beside));
    const Vec3 tumbo = Named("SleepyTumbo").transform().position();
    for (const float aspect : {4 / 3.0f, 16 / 9.0f, 21 / 9.0f}) {
        SCOPED_TRACE(aspect);
        const auto onScreen = [&](Vec3 point) {
            const Vec4 clip = shot.Matrix(aspect) * Vec4(point, 1);
            // A point is in the picture when it lies in front of the camera, where w is positive,
            // and x and y are both within w. Without the test on w, points behind the camera could
            // be judged wrongly.
            return clip.w > 0 && std::abs(clip.x) < clip.w && std::abs(clip.y) < clip.w;
        };
        const Vec4 clip = shot.Matrix(aspect) * Vec4(tumbo, 1);
        // The picture runs from -1 to 1, so 0.3 allows the figure to stand at most 15 percent of
        // the width away from the middle.
        EXPECT_LT(std::abs(clip.x / clip.w), 0.3f);
        EXPECT_TRUE(std::ranges::none_of(beside, onScreen));
    }
}

TEST_F(Barrio, VeskPatrolsAllOfIt) {
    Visit(GameScene::BARRIO);
    // The whole chain is played first, so the patrol is judged with the rope tied and the child
    // outside.
    PlayLinks(player, HomeLinks());
    EXPECT_TRUE(PatrolsWholeMap());
}

}  // namespace
}  // namespace Testing
