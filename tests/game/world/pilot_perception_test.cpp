/*
 * Checks what the pilot can tell of Vesk and of items through sight, hearing and the glow of a
 * lantern. The cases put Vesk, walls, fog, leaves or sounds around a player who looks along +z,
 * and then ask a perception function whether it notices. Most of those functions answer with an
 * optional, where empty means unnoticed. Vesk, the atmosphere and the playing sounds are shared by
 * the cases of a test, so each case places him afresh or undoes what it added before the next one
 * starts.
 */
#include "engine/audio/audio.h"
#include "engine/render/environment.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/enemy/vesk_scene_controller.h"
#include "game/world/world_test.h"
#include "pilot/perception.h"
#include "pilot/survey.h"

namespace Game {
namespace {

using namespace Pilot;

/// The player at the origin looking along +z, on open ground, and Vesk standing still wherever a case puts him.
class PilotPerception : public WorldTest {
protected:
    // Starts him only if he is not yet active, then blocks him before moving him, so that he stays
    // where he is put. A yaw of 180 makes him look along -z: towards the player from ahead, away
    // from the player from behind. The two steps let the scene catch up before a sense is asked.
    VeskBehaviour& PlaceVesk(Vec3 feet) {
        VeskBehaviour& vesk = *VeskBehaviour::instance;
        if (!vesk.object().active()) VeskSceneController::instance->StartVeskInNewScene();
        vesk.BlockVesk();
        vesk.transform().SetPosition(feet);
        vesk.transform().SetEuler({0, 180, 0});
        Step(2);
        return vesk;
    }

    /// A wall across the view, this high, with its near face at z.
    SceneObject& Wall(float z, float height) {
        // Half the height lifts the box on to the ground, and 0.1, half its depth, brings its near
        // face to z. Wall(3, 1) is centred at y 0.5 and z 3.1 and reaches from z 3 to 3.2.
        return Spawn(
            fmt::format("{{at: [0, {}, {}], BoxCollider: {{size: [12, {}, 0.2]}}}}", height / 2, z + 0.1f, height));
    }
};

TEST_F(PilotPerception, SeesHimOnlyInTheViewAndPastNothingThatHidesAllOfHim) {
    Play();
    // A height of 0 means no wall. The 3 m wall covers him whole, while the 1 m wall leaves his
    // upper part in sight. At (9, 0, 6) he is about 56 degrees to the side, outside the view, and
    // between 25 and 35 m he becomes too far to see.
    const struct {
        Vec3 feet;
        float wallHeight;
        bool seen;
    } cases[] = {
        {{0, 0, 6}, 0, true},   {{0, 0, 25}, 0, true}, {{0, 0, 6}, 3, false},  {{0, 0, 6}, 1, true},
        {{0, 0, -6}, 0, false}, {{9, 0, 6}, 0, false}, {{0, 0, 35}, 0, false},
    };
    for (const auto& [feet, wallHeight, seen] : cases) {
        SceneObject* wall = wallHeight > 0 ? &Wall(3, wallHeight) : nullptr;
        PlaceVesk(feet);
        EXPECT_EQ(SightOfVesk().has_value(), seen)
            << fmt::format("{}", feet) << " behind a wall " << wallHeight << " m high";
        // Removed, with a frame to pass, so that this wall does not stand in the next case.
        if (wall) wall->Destroy();
        Step();
    }
}

TEST_F(PilotPerception, SeesNothingPastTheFogsEndNorThroughLeaves) {
    Play();
    PlaceVesk({0, 0, 12});
    // Seen at 12 m in clear air first, so that the loss of sight below is due to the fog alone.
    // Its end at 9 lies between the two distances tried, 12 and 7.
    ASSERT_TRUE(SightOfVesk());
    Atmosphere& air = Atmosphere::Current();
    air.fog = true;
    air.fogEnd = 9;
    EXPECT_FALSE(SightOfVesk());
    PlaceVesk({0, 0, 7});
    EXPECT_TRUE(SightOfVesk());
    air.fog = false;

    // A bush has no collider: only what is drawn stands in the way.
    PlaceVesk({0, 0, 6});
    SceneObject& bush = Spawn("{at: [0, 0, 3], scale: [3, 4, 1], ModelRenderer: {model: props/bush}}");
    // The foliage is gathered on request, so this has to follow both the arrival of the bush and
    // its removal, or sight would be judged by the old leaves.
    GatherFoliageAfresh();
    EXPECT_FALSE(SightOfVesk());
    bush.Destroy();
    Step();
    GatherFoliageAfresh();
    EXPECT_TRUE(SightOfVesk());
}

TEST_F(PilotPerception, MakesOutAnItemOnlyInPlainViewAndNearEnough) {
    Play();
    const struct {
        Vec3 at;
        float wallHeight;
        bool seen;
    } cases[] = {
        {{0, 0.8f, 3}, 0, true},
        {{0, 0.8f, 3}, 2, false},
        {{0, 0.8f, -3}, 0, false},
        {{0, 0.8f, 28}, 0, false},  // a speck at that distance
    };
    for (const auto& [at, wallHeight, seen] : cases) {
        SceneObject* wall = wallHeight > 0 ? &Wall(1, wallHeight) : nullptr;
        PuzleItemBehaviour& key = WorldTest::Item(PuzleItemName::LLAVE_GUARDA);
        // Shown and placed by hand, so that the case does not depend on where the run put the key.
        key.object().SetActive(true);
        key.transform().SetPosition(at);
        Step(2);
        EXPECT_EQ(InPlainView(key.object()), seen) << fmt::format("{}", at) << " behind a wall " << wallHeight;
        if (wall) wall->Destroy();
        Step();
    }
}

TEST_F(PilotPerception, HearsFromWhichSideAndHowLoudButNotFromWhere) {
    Play();
    float lastLoudness = 2;
    // The places are ordered by distance, 5 m, about 10.8 m and about 20.1 m, since each has to
    // sound quieter than the one before. Reordering them would break that comparison.
    for (const Vec3 feet : {Vec3(4, 0, 3), Vec3(-9, 0, -6), Vec3(2, 0, -20)}) {
        const VeskBehaviour& vesk = PlaceVesk(feet);
        Audio::PlayFollowing("vesk_talk", *vesk.eyesTrans);
        const std::optional<Heard> heard = SoundOfVesk();
        ASSERT_TRUE(heard);
        // Turns the bearing back into a level direction. It may miss the true one by half of
        // earBearingDegrees, and the extra 0.1 allows for rounding.
        const Vec3 towards = FromEuler({0, heard->bearing, 0}) * Axis::forward;
        EXPECT_LE(AngleBetween(towards, Flat(feet - Pilot::Eyes())), earBearingDegrees / 2 + 0.1f)
            << fmt::format("{}", feet);
        EXPECT_LT(heard->loudness, lastLoudness) << "farther sounds quieter";
        lastLoudness = heard->loudness;
        // A guess, from loudness alone, within half the distance again.
        const float distance = glm::length(Flat(feet - Pilot::Eyes()));
        EXPECT_NEAR(glm::length(Flat(GuessSource(*heard, Pilot::Eyes()) - Pilot::Eyes())), distance, distance / 2);
        // Silenced, or the next case could hear this sound instead of its own.
        Audio::StopEverything();
    }
}

TEST_F(PilotPerception, HearsHisVoiceAndStepsWithinTheirRangeButNotItsOwnSteps) {
    Play();
    // The voice carries 20 m but not 39.5, a step nearly 7 m but not 25. The last two cases differ
    // only in where the step sounds: with him 25 m away, one at the player's own feet must not be
    // taken for his.
    const struct {
        const char* sound;
        Vec3 feet;
        bool atPlayer;
        bool heard;
    } cases[] = {
        {"vesk_talk", {0, 0, -20}, false, true},  {"vesk_talk", {0, 0, -39.5f}, false, false},
        {"grass_step", {3, 0, -6}, false, true},  {"grass_step", {0, 0, -25}, false, false},
        {"grass_step", {0, 0, -25}, true, false},
    };
    for (const auto& [sound, feet, atPlayer, heard] : cases) {
        const VeskBehaviour& vesk = PlaceVesk(feet);
        // The voice follows his eyes and his steps sound at his feet. The name is compared as a
        // string_view because == between two char pointers would compare addresses, not text.
        if (atPlayer)
            Audio::PlayAt(sound, Feet());
        else if (std::string_view(sound) == "vesk_talk")
            Audio::PlayFollowing(sound, *vesk.eyesTrans);
        else
            Audio::PlayAt(sound, vesk.feetPosition());
        EXPECT_EQ(SoundOfVesk().has_value(), heard) << sound << fmt::format(" from {}", atPlayer ? Feet() : feet);
        Audio::StopEverything();
    }
}

TEST_F(PilotPerception, NoticesHisLanternLightingTheGroundAheadFromBehindButNotThroughAWall) {
    Play();
    // Close behind, he is outside the view, yet his light falls on ground that is in it. From 12 m
    // behind it no longer does.
    PlaceVesk({0, 0, -1.5f});
    EXPECT_FALSE(SightOfVesk());
    EXPECT_TRUE(GlowOfLantern());

    PlaceVesk({0, 0, -12});
    EXPECT_FALSE(GlowOfLantern());

    // The wall ends at z 3.2 and he stands at 4.5, so he and the ground that he lights are both
    // behind it.
    Wall(3, 3);
    PlaceVesk({0, 0, 4.5f});
    EXPECT_FALSE(SightOfVesk());
    EXPECT_FALSE(GlowOfLantern());
}

TEST_F(PilotPerception, TellsAChaseAndARestFromTheLanternAlone) {
    Play();
    // Wandering and looking around give neither sign. Sleep and death both count as resting, so
    // the lantern does not tell them apart.
    const struct {
        VeskState state;
        bool chasing, resting;
    } cases[] = {
        {VeskState::RANDOM_WAY, false, false},
        {VeskState::LOOKING_AROUND, false, false},
        {VeskState::FOLLOWING_PLAYER, true, false},
        {VeskState::SLEEP, false, true},
        {VeskState::DEAD, false, true},
    };
    VeskBehaviour& vesk = PlaceVesk({0, 0, 6});
    for (const auto& [state, chasing, resting] : cases) {
        // Set directly, with 1.5 s for the lantern to take on the look of the new state before it
        // is read.
        vesk.state = state;
        RunFor(1.5f);
        const std::optional<LanternLook> look = LookOfLantern();
        ASSERT_TRUE(look);
        EXPECT_EQ(look->chasing, chasing) << NameOf(state);
        EXPECT_EQ(look->resting, resting) << NameOf(state);
    }
}

TEST_F(PilotPerception, RemembersWhereHeWasLastNoticedUntilTheNextMap) {
    Play();
    Perception perception;
    VeskBehaviour& vesk = PlaceVesk({1, 0, 6});
    perception.Notice();
    ASSERT_TRUE(perception.last());
    EXPECT_TRUE(perception.inView());

    // Moved 28 m behind the player, where the next Notice must find no trace of him. The memory
    // then keeps the old place, and its age is the 3 s that have run since.
    vesk.transform().SetPosition({0, 0, -28});
    RunFor(3);
    perception.Notice();
    EXPECT_FALSE(perception.inView());
    EXPECT_LT(glm::distance(perception.last()->place, Vec3(1, 0, 6)), 0.1f);
    EXPECT_NEAR(perception.age(), 3, 0.1);

    // The memory is dropped although the same Perception object lives on: the first Notice on the
    // new map must leave it empty.
    TravelTo(GameScene::PARQUE);
    perception.Notice();
    EXPECT_FALSE(perception.last());
}

}  // namespace
}  // namespace Game
