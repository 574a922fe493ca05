/*
 * Tests the making of baked files at three points: when Run makes a job again, whether a generated
 * texture joins up with itself, and how a scene that cannot be read is reported. The first test
 * uses a job of its own, and the other two use the real job lists on content written to the
 * scratch folder.
 */
#include "bake/jobs.h"

#include "engine/render/image.h"
#include "support/engine_test.h"

namespace {

using Baking = Testing::EngineTest;
using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(Baking, RedoesOnlyWhatHasChangedOrFailed) {
    int made = 0;
    bool failing = false;
    const auto run = [&](const char* folder, std::uint64_t key, const char* cache = nullptr) {
        const Bake::Job job{"a/b.txt", key, [&](const std::filesystem::path& path) {
                                // The file holds the number of the attempt that wrote it, so its
                                // content tells which attempt a folder's copy came from. Failed
                                // attempts count as well, and baked reads one digit, so this works
                                // for up to nine attempts.
                                std::ofstream(path) << ++made;
                                if (failing) throw std::runtime_error("out of paint");
                            }};
        return Bake::Run({job}, scratchDir() / folder, cache ? scratchDir() / cache : "");
    };
    const auto baked = [&](const char* folder) { return std::ifstream(scratchDir() / folder / "a/b.txt").get() - '0'; };

    EXPECT_THAT(run("one", 1), IsEmpty());
    run("one", 1);
    EXPECT_EQ(made, 1);

    failing = true;
    EXPECT_THAT(run("one", 2, "cache"), ElementsAre("a/b.txt: out of paint"));
    // The second attempt wrote its 2 before it threw, yet the output must still be the 1 from
    // before.
    EXPECT_EQ(baked("one"), 1);
    failing = false;
    run("one", 2, "cache");
    EXPECT_EQ(baked("one"), 3);

    run("two", 2, "cache");
    // Attempt 3 was stored in the cache under key 2, so a new folder gets that result without a
    // fourth attempt.
    EXPECT_EQ(baked("two"), 3);
    std::filesystem::remove(scratchDir() / "two/a/b.txt");
    // The key is unchanged, but the output is gone and no cache is given, so the job has to run.
    run("two", 2);
    EXPECT_EQ(baked("two"), 4);
}

TEST_F(Baking, EveryPatternTilesWithoutASeam) {
    WriteContent("textures/seam.yaml", R"(
        seam:
          coats:
            - {pattern: noise, count: [3, 5], shade: 0.4}
            - {pattern: stones, count: 5, color: "#ff0000", opacity: 0.5, shade: 0.3, wobble: 0.01}
            - {pattern: marks, count: 6, size: 0.2, color: "#00ff00", opacity: 0.5}
            - {pattern: stripes, count: [2, 1], color: "#0000ff", opacity: 0.5})");
    Bake::Jobs jobs;
    Bake::AddTextureJobs(jobs);
    // Calling make directly goes round Run, so no key or cache can spare the drawing.
    std::ranges::find(jobs, "textures/seam.png", &Bake::Job::output)->make(scratchDir() / "seam.png");
    const Engine::Image tile = Engine::Image::Load(scratchDir() / "seam.png").value();

    const auto change = [&](int from, int to) {
        float sum = 0;
        for (int i = 0; i < tile.width; ++i) {
            sum += glm::distance(Engine::Vec3(tile.at(from, i)), Engine::Vec3(tile.at(to, i))) +
                   glm::distance(Engine::Vec3(tile.at(i, from)), Engine::Vec3(tile.at(i, to)));
        }
        return sum;
    };
    // The step from the last row and column to the first may be no greater than two ordinary steps
    // between neighbours.
    EXPECT_LT(change(tile.width - 1, 0), change(0, 1) + change(100, 101));
    // A flat picture would have no seam either, so distant rows and columns must differ clearly.
    EXPECT_GT(change(0, 100), 3 * change(0, 1));
}

TEST_F(Baking, ASceneThatDoesNotLoadIsNamed) {
    WriteContent("scenes/broken.yaml", "- {Lamp: {range: -1}}");
    Bake::Jobs jobs;
    EXPECT_THAT([&] { Bake::AddLightJobs(jobs); },
                testing::ThrowsMessage<Engine::ContentError>(testing::HasSubstr("broken.yaml:1")));
}

}  // namespace
