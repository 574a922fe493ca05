#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// Sixteen-bit sound, the channels interleaved. On disk it is a WAV file with the plain 44-byte header.
struct Wave {
    static constexpr int rate = 44100;

    /// Nothing for a file that is missing or that Encode did not write.
    static std::optional<Wave> Load(const std::filesystem::path& file);
    std::string Encode() const;

    int channels = 1;
    std::vector<std::int16_t> samples;
};

}  // namespace Engine
