/*
 * Adds one light job for each top-level scene. The scene is loaded and its static objects gathered
 * here; the slow tracing waits in the job for a worker thread.
 */
#include "bake/jobs.h"
#include "engine/core/content.h"
#include "engine/render/scenery.h"
#include "engine/scene/scenes.h"

namespace Bake {

using namespace Engine;

void AddLightJobs(Jobs& jobs) {
    // Part of every key, so a change to the light code redoes all scenes.
    const std::uint64_t baker = HashSources(
        {"src/engine/render/light_baker.cpp", "src/engine/render/scenery.cpp", "src/engine/render/lamp.cpp"});
    std::string problems;
    for (const std::string& scene : Content::List("scenes")) {
        if (scene.find('/') != std::string::npos) continue;
        try {
            Scenes::Inspect(scene, [&](const std::vector<SceneObject*>& roots) {
                // Shared, since the job outlives this callback and std::function needs a callable
                // that can be copied.
                const auto scenery = std::make_shared<const Scenery>(StaticObjects::Below(roots));
                jobs.push_back({BakedLight::FileOf(scene), Combine({baker, scenery->hash}),
                                [scenery](const auto& path) { BakedLight::Trace(*scenery).Save(path, *scenery); }});
            });
        } catch (const std::exception& error) {
            problems +=
                fmt::format("{}the scene {} does not load: {}", problems.empty() ? "" : "\n", scene, error.what());
        }
    }
    // Thrown only after the loop, so the jobs of the scenes that did load are already in the list.
    if (!problems.empty()) throw ContentError(problems);
}

}  // namespace Bake
