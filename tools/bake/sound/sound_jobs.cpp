/*
 * Lists a job for each wave file: one for a playlist, and one for each variation of a sound group.
 * Recipes are read and checked while the jobs are listed, but rendered when a job runs.
 */
#include <fstream>

#include "bake/jobs.h"
#include "bake/sound/recipe.h"

namespace Bake {
namespace {

using namespace Engine;

void AddWave(Jobs& jobs, std::string output, const Sound::Recipe& recipe, int variation, std::uint64_t sources) {
    // Holds its own copy of the recipe, since the caller's is gone by the time the job runs.
    const auto make = [recipe, variation](const std::filesystem::path& path) {
        std::ofstream file(path, std::ios::binary);
        // Flushing brings out errors that buffering would hide, such as a full disk.
        if (!(file << recipe.Render(variation).Encode()).flush()) throw std::runtime_error("cannot write the file");
    };
    jobs.push_back({std::move(output), Combine({sources, recipe.hash}), make});
}

}  // namespace

std::uint64_t Sound::HashSynthesiser() {
    // An edit to a file in this list changes the hash of every sound job.
    return HashSources({"tools/bake/sound/dsp.cpp", "tools/bake/sound/mixer.cpp", "tools/bake/sound/recipe.cpp",
                        "tools/bake/sound/recipe.h", "tools/bake/sound/sources.cpp"});
}

void AddSoundJobs(Jobs& jobs) {
    const std::uint64_t sources = Sound::HashSynthesiser();
    for (const std::string& name : Resources::Names(Playlist::folder)) {
        const auto playlist = Resources::Load<const Playlist>(name);
        AddWave(jobs, playlist->File(), Sound::Recipe::Of(*playlist), 0, sources);
    }
    for (const std::string& name : Resources::Names(SoundGroup::folder)) {
        const auto group = Resources::Load<const SoundGroup>(name);
        const Sound::Recipe recipe = Sound::Recipe::Of(*group);
        for (int i = 0; i < group->variations; ++i) AddWave(jobs, group->FileOf(i), recipe, i, sources);
    }
}

}  // namespace Bake
