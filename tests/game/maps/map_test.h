#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pilot/chain.h"
#include "pilot/stage.h"

namespace Testing {

using namespace Pilot;

/// Everywhere that the player's body can get from where it stands, found by moving a copy of it step by step: it
/// walks, crawls, drops off edges, passes doors that are not locked, climbs ladders and takes every traversal on offer.
class Reach {
public:
    Reach();

    bool Includes(Vec3 place, float within = 0.6f) const;
    /// Whether the interaction ray gets to the object from anywhere, with every unlocked door and drawer out of its
    /// way.
    bool CanUse(const SceneObject& target) const;
    /// The places from which the object is in plain sight, at any distance.
    std::vector<Vec3> PlacesThatSee(const SceneObject& target) const;

    /// Where the body falls out of the map.
    std::vector<Vec3> leaks;
    std::vector<Vec3> places;
};

/// The shipped game in ghost mode, put straight into a map, with the pilot to play there by input. An error in the
/// log fails the test. With HOLLOWPINE_SHOTS set to a folder, the pilot's pictures go there.
class MapTest : public testing::Test {
protected:
    MapTest();
    ~MapTest() override;

    /// Starts the game afresh, at the menu.
    void Start(std::uint64_t seed = 1, bool touch = false);
    /// Goes to a map, or leaves and enters it again, and waits for the controls.
    void Visit(GameScene map);
    /// Leaves the map and comes back, expecting the replay to show no toast, use up no item and make none of these
    /// sounds.
    void ComeBack(std::initializer_list<std::string_view> puzzleSounds = {});
    /// Into the hand, as if it had been brought along.
    void Give(PuzleItemName item);
    /// Marks a puzzle as completed in every map; its consequences follow when its map is next entered.
    static void Grant(PuzleName puzzle);
    static SceneObject& Named(std::string_view path);

    Session session;
    Player player{session};
    std::optional<Installation> game;
};

}  // namespace Testing
