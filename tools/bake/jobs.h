#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Bake {

/// One file of the baked folder.
struct Job {
    std::string output;  ///< Such as "textures/brick.png"; the game finds it with Content::Baked.
    std::uint64_t key;   ///< Of all that the file depends on. A file is made again only when this changes.
    /// Writes the file at the given path, which has the output's extension, or throws. It runs on a worker thread, so
    /// it owns what it needs and leaves the runtime alone.
    std::function<void(const std::filesystem::path&)> make;
};

using Jobs = std::vector<Job>;

std::uint64_t Combine(std::initializer_list<std::uint64_t> hashes);
/// A hash of source files, given from the project's root, so that a change to a baker redoes its work.
std::uint64_t HashSources(std::initializer_list<std::string_view> paths);

/// Brings the baked folder up to date, with the help of a cache folder unless that is empty. Returns what went wrong.
std::vector<std::string> Run(const Jobs& jobs, const std::filesystem::path& bakedDir,
                             const std::filesystem::path& cacheDir);

// The bakers. Each reads the content, on the main thread, and adds its jobs; main.cpp lists them.
void AddTextureJobs(Jobs& jobs);
void AddLightJobs(Jobs& jobs);
void AddSoundJobs(Jobs& jobs);
void AddVideoJobs(Jobs& jobs);

}  // namespace Bake
