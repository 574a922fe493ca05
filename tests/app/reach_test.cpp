#include "pilot/reach.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/flow/game_play_controller.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/player/player_controller.h"
#include "pilot/stage.h"
#include "pilot/survey.h"

namespace Testing {
namespace {

using namespace Pilot;

class ReachTest : public testing::Test {
protected:
    void SetUp() override { StageMenu(game, session); }

    void Visit(GameScene map) {
        StageMap(session, map);
        SkipArrival(session);
    }

    /// Drops the thing at the feet, then puts it at a point and lets it settle there.
    PuzleItemBehaviour& LayAt(PuzleItemName name, Vec3 point) {
        PlayerController::instance->SetPuzleItemNameInHand(name);
        GamePlayController::instance->OnClickDrop();
        PuzleItemBehaviour& item = Item(name);
        item.transform().SetPosition(point + Axis::up * 0.05f);
        session.Wait(2);
        return item;
    }

    Installation game{{}, false};
    Session session{{}};
};

TEST_F(ReachTest, SpotsCoverTheWalkableAreaAndItsEdges) {
    Visit(GameScene::CASETA);
    Reachability reach;
    reach.FindSpots();
    const std::vector<StandingSpot>& spots = reach.spots();
    // A metre apart over the yard and the shed, and more along the walls, shelves and sacks.
    EXPECT_GT(spots.size(), 500u);
    const auto nearestTo = [&](Vec3 point) {
        float nearest = 1e9f;
        for (const StandingSpot& spot : spots) nearest = std::min(nearest, glm::distance(spot.feet, point));
        return nearest;
    };
    for (const NavMesh::Triangle& triangle : NavMesh::Current()->Triangles()) {
        const Vec3 middle = (triangle.corners[0] + triangle.corners[1] + triangle.corners[2]) / 3.0f;
        if (!reach.Reached(middle)) continue;
        EXPECT_LT(nearestTo(middle), 1.6f) << fmt::format("{}", middle);
    }
    // The body fits at every spot, and some are low enough for crawling only.
    EXPECT_TRUE(std::ranges::any_of(spots, [](const StandingSpot& spot) { return !spot.standing; }));
    for (const StandingSpot& spot : spots)
        ASSERT_TRUE(StandAt(spot.feet, reach.body())) << fmt::format("{}", spot.feet);
}

TEST_F(ReachTest, WhereverAChildWalksOnTheGroundThereIsFloorForWhatItDrops) {
    // The body steps over a gap between two rooms' floors under a doorway; a card dropped there would slip through.
    const auto solid = [](Vec3 point) {
        return Physics::Raycast(point + Axis::up * 0.3f, -Axis::up, 0.8f, LayerMask::Of({"Default"})).has_value();
    };
    constexpr float apart = 0.03f;
    for (const GameScene map :
         {GameScene::BARRIO, GameScene::CASETA, GameScene::CAFETERIA, GameScene::ALMACEN, GameScene::PARQUE}) {
        Visit(map);
        std::vector<Vec3> holes;
        for (const Vec3 point : SpotsOfMesh(0.1f)) {
            if (point.y > 0.3f) continue;
            const Vec3 around[] = {point, point + Vec3(apart, 0, 0), point - Vec3(apart, 0, 0),
                                   point + Vec3(0, 0, apart), point - Vec3(0, 0, apart)};
            if (std::ranges::none_of(around, solid)) holes.push_back(point);
        }
        EXPECT_THAT(holes, testing::IsEmpty()) << NameOf(map);
    }
}

struct RestingPlace {
    GameScene map;
    PuzleItemName item;
    /// Else on the floor before the child where it comes into the map.
    std::optional<Vec3> point;
    bool inReach;
};

TEST_F(ReachTest, TellsWhereAChildCanTakeAThingAgain) {
    const RestingPlace places[] = {
        // Where runs got stuck. Behind the sacks nothing reaches it.
        {GameScene::CAFETERIA, PuzleItemName::CODIGO_REGISTRADORA, Vec3(-7.09f, 0.02f, 5.50f), false},
        // In the dog cage and under the shelf the ray's last few centimetres reach it: into the cage from above by
        // its corner, and under the shelf only crouched; the first from no spot of the metre grid.
        {GameScene::CASETA, PuzleItemName::BALON_RUGBY, Vec3(-5.29f, 0.18f, 2.31f), true},
        {GameScene::CASETA, PuzleItemName::CINTA_AISLANTE, Vec3(-9.82f, 0.09f, 5.78f), true},
        // On the floor before the child.
        {GameScene::CASETA, PuzleItemName::BALON_RUGBY, std::nullopt, true},
        {GameScene::CAFETERIA, PuzleItemName::CODIGO_REGISTRADORA, std::nullopt, true},
    };
    for (const RestingPlace& place : places) {
        Visit(place.map);
        const Vec3 point = place.point.value_or(Feet() + PlayerController::instance->transform().forward() * 0.7f);
        const PuzleItemBehaviour& item = LayAt(place.item, point);
        ASSERT_LT(glm::distance(item.transform().position(), point), 0.4f) << NameOf(place.item);
        Reachability reach;
        reach.FindSpots();
        EXPECT_EQ(reach.InReach(item.object()), place.inReach) << NameOf(place.item) << fmt::format(" at {}", point);
    }
}

TEST_F(ReachTest, ANookThatTheWalkableAreaLeavesOutIsReachedFromWhereTheChildThrew) {
    // The warehouse's corner between the workbench, the planks and the walls: the body walks in through a gap too
    // narrow for the walkable area, which keeps the nook apart from the rest of the hall.
    Visit(GameScene::ALMACEN);
    constexpr Vec3 mouth{9.96f, 0.03f, 1.03f}, corner{11.75f, 0.03f, 0.4f};
    PuzleItemBehaviour& card = LayAt(PuzleItemName::TARJETA_IDENTIFICACION_5, Feet());
    // Held where it lies, so that nothing but the verdict is asked of the game.
    card.object().Require<RigidBody>().SetKinematic(true);
    card.transform().SetPose(corner, Quat(1, 0, 0, 0));
    session.Step();
    Reachability reach;
    reach.FindSpots();
    EXPECT_TRUE(reach.Reached(mouth));
    EXPECT_TRUE(reach.InReach(card.object(), mouth));
}

}  // namespace
}  // namespace Testing
