/*
 * The command line of the baker: it starts a runtime on the given folder, collects the jobs of all
 * bakers, runs them and prints every problem at the end. It returns 0 when all went well, 1 after
 * any problem and 2 for wrong usage.
 */
#include <cstdlib>

#include "app/types.h"
#include "bake/jobs.h"
#include "engine/core/runtime.h"
#include "engine/scene/type_registry.h"

int main(int argc, char** argv) {
    // A leading dash is taken for an option such as --help, which shows the usage instead of
    // becoming a folder's name.
    if (argc != 2 || argv[1][0] == '-') {
        fmt::print(stderr,
                   "Usage: hollowpine-bake FOLDER\n"
                   "Makes what has changed of the textures, light, sounds and video that the content describes.\n"
                   "Several build folders can share their work through the folder named by HOLLOWPINE_BAKE_CACHE.\n");
        return 2;
    }
    const Engine::Runtime runtime({.bakedDir = argv[1]});
    App::RegisterAllTypes(Engine::Runtime::Get<Engine::TypeRegistry>());

    // One baker's bad content does not hold up the others' work.
    Bake::Jobs jobs;
    std::vector<std::string> problems;
    const auto attempt = [&](const auto& step) {
        try {
            step();
        } catch (const std::exception& error) {
            problems.emplace_back(error.what());
        }
    };
    // Jobs that a baker added before it threw stay in the list and are still run below.
    for (const auto addJobs : {Bake::AddVideoJobs, Bake::AddLightJobs, Bake::AddSoundJobs, Bake::AddTextureJobs})
        attempt([&] { addJobs(jobs); });
    attempt([&] {
        // Without the variable the path is empty, which Run takes as no cache.
        const char* cache = std::getenv("HOLLOWPINE_BAKE_CACHE");
        for (std::string& problem : Bake::Run(jobs, argv[1], cache ? cache : ""))
            problems.push_back(std::move(problem));
    });
    for (const std::string& problem : problems) fmt::print(stderr, "bake: error: {}\n", problem);
    return problems.empty() ? 0 : 1;
}
