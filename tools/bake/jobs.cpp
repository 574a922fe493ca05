/*
 * Remakes, on several threads, the files of the baked folder whose key has changed, and remembers
 * in keys.txt the key that each was made from. Run picks the due jobs, forgets their old keys and
 * lets the workers call Make, which goes through the cache folder if there is one. A job that
 * fails becomes a line of the result and stays without a key, so the next run tries it again.
 */
#include "bake/jobs.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "engine/core/build_info.h"

namespace Bake {
namespace {

namespace fs = std::filesystem;

using Keys = std::map<std::string, std::uint64_t>;

// A missing file gives an empty map, which makes every job due.
Keys ReadKeys(const fs::path& path) {
    Keys keys;
    std::ifstream file(path);
    std::uint64_t key = 0;
    // The key comes first and the name takes the rest of the line, so a name may contain spaces.
    for (std::string output; file >> key >> std::ws && std::getline(file, output);) keys[output] = key;
    return keys;
}

/// Others may be reading the folder, so a file appears in it whole or not at all.
void WriteWhole(const fs::path& path, const std::function<void(const fs::path&)>& write) {
    fs::create_directories(path.parent_path());
    // In the same folder, because a rename replaces a file in one step only within a file system.
    // The process number keeps two bakers apart, and the name at the end keeps the extension that
    // a job's writer is promised.
    const fs::path partial = path.parent_path() / fmt::format(".{}-{}", getpid(), path.filename().string());
    try {
        write(partial);
        fs::rename(partial, path);
    } catch (...) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
}

void Copy(const fs::path& from, const fs::path& to) {
    WriteWhole(to,
               [&](const fs::path& partial) { fs::copy_file(from, partial, fs::copy_options::overwrite_existing); });
}

void Make(const Job& job, const fs::path& bakedDir, const fs::path& cacheDir) {
    const fs::path output = bakedDir / job.output;
    if (cacheDir.empty()) return WriteWhole(output, job.make);
    fs::path cached = cacheDir / job.output;
    // With key 0x1f, textures/brick.png is cached as textures/brick.000000000000001f.png. As the
    // key is part of the name, an existing entry is used as it is and results for several keys lie
    // side by side.
    cached.replace_extension(fmt::format("{:016x}{}", job.key, output.extension().string()));
    if (!fs::exists(cached)) WriteWhole(cached, job.make);
    Copy(cached, output);
}

}  // namespace

std::uint64_t Combine(std::initializer_list<std::uint64_t> hashes) {
    // Each step works on the result so far, so the order of the hashes counts as well as their
    // values.
    std::uint64_t combined = 0;
    for (const std::uint64_t hash : hashes) {
        combined = (combined ^ hash) * 0x9E3779B97F4A7C15ull + 1;
        combined ^= combined >> 29;
    }
    return combined;
}

std::uint64_t HashSources(std::initializer_list<std::string_view> paths) {
    std::uint64_t combined = 0;
    for (const std::string_view path : paths) {
        std::ostringstream text;
        // Inserting no characters at all also sets the fail bit, so an empty source file throws
        // just as a missing one does.
        if (!(text << std::ifstream(fs::path(Engine::BuildInfo::sourceDir) / path).rdbuf())) {
            throw std::runtime_error(fmt::format("cannot read the baker's source {}", path));
        }
        combined = Combine({combined, std::hash<std::string_view>()(text.view())});
    }
    return combined;
}

std::vector<std::string> Run(const Jobs& jobs, const fs::path& bakedDir, const fs::path& cacheDir) {
    const fs::path keysFile = bakedDir / "keys.txt";
    Keys keys = ReadKeys(keysFile);
    // These point into the caller's list, which must not change until the workers are done.
    std::vector<const Job*> due;
    for (const Job& job : jobs) {
        const auto known = keys.find(job.output);
        if (known != keys.end() && known->second == job.key && fs::exists(bakedDir / job.output)) continue;
        due.push_back(&job);
        keys.erase(job.output);
    }
    const auto saveKeys = [&] {
        WriteWhole(keysFile, [&](const fs::path& partial) {
            std::ofstream file(partial);
            for (const auto& [output, key] : keys) file << key << ' ' << output << '\n';
        });
    };
    // Saved first too, so that an interrupted run leaves no new file under an old key.
    saveKeys();

    std::vector<std::string> problems;
    std::mutex mutex;
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        // The atomic counter hands each index to one worker, so no job is made twice.
        for (std::size_t i; (i = next++) < due.size();) {
            try {
                Make(*due[i], bakedDir, cacheDir);
                const std::lock_guard lock(mutex);
                keys[due[i]->output] = due[i]->key;
            } catch (const std::exception& error) {
                const std::lock_guard lock(mutex);
                problems.push_back(fmt::format("{}: {}", due[i]->output, error.what()));
            }
        }
    };
    std::vector<std::jthread> workers;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) workers.emplace_back(work);
    // Destroying the threads joins them. Only then are the keys and problems complete and free to
    // be read without the lock.
    workers.clear();
    saveKeys();
    return problems;
}

}  // namespace Bake
