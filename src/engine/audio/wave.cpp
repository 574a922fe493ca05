/*
 * Reads and writes 16-bit WAV files with one fixed 44-byte header. Load builds the header that
 * Encode would have written for the same channels and size, and accepts the file only if the two
 * are equal.
 */
#include "engine/audio/wave.h"

#include <bit>
#include <cstring>
#include <fstream>

namespace Engine {
namespace {

static_assert(std::endian::native == std::endian::little, "WAV files are written as they lie in memory");

// Copied to and from files as raw bytes, so the order and size of the members are the file format.
struct Header {
    char riff[4] = {'R', 'I', 'F', 'F'};
    std::uint32_t riffBytes;
    char format[8] = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    std::uint32_t formatBytes = 16;
    std::uint16_t encoding = 1;
    std::uint16_t channels;
    std::uint32_t rate = Wave::rate;
    std::uint32_t bytesPerSecond;
    std::uint16_t bytesPerFrame;
    std::uint16_t bits = 16;
    char data[4] = {'d', 'a', 't', 'a'};
    std::uint32_t dataBytes;

    bool operator==(const Header&) const = default;
};
static_assert(sizeof(Header) == 44);

// The RIFF size leaves out its own first 8 bytes: 100 stereo frames are 400 bytes of data, which
// makes it 436.
Header HeaderFor(int channels, std::size_t dataBytes) {
    const auto frame = static_cast<std::uint16_t>(channels * sizeof(std::int16_t));
    return {.riffBytes = static_cast<std::uint32_t>(dataBytes + sizeof(Header) - 8),
            .channels = static_cast<std::uint16_t>(channels),
            .bytesPerSecond = static_cast<std::uint32_t>(Wave::rate * frame),
            .bytesPerFrame = frame,
            .dataBytes = static_cast<std::uint32_t>(dataBytes)};
}

}  // namespace

std::optional<Wave> Wave::Load(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    Header header{};
    if (error || !in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
    // The size cannot wrap below zero, as a whole header has been read by now. A file that is cut
    // short or carries further chunks differs in its sizes and is refused.
    if (header.channels < 1 || header.channels > 2 || header != HeaderFor(header.channels, size - sizeof header)) {
        return std::nullopt;
    }

    // Whole frames only; the comparison above has made sure that the divisor is 2 or 4.
    Wave wave{header.channels, std::vector<std::int16_t>(header.dataBytes / header.bytesPerFrame * header.channels)};
    if (!in.read(reinterpret_cast<char*>(wave.samples.data()), wave.samples.size() * sizeof(std::int16_t))) {
        return std::nullopt;
    }
    return wave;
}

std::string Wave::Encode() const {
    const std::size_t dataBytes = samples.size() * sizeof(std::int16_t);
    const Header header = HeaderFor(channels, dataBytes);
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    return bytes.append(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

}  // namespace Engine
