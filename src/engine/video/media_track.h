#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/audio/wave.h"
#include "engine/render/image.h"

namespace Engine {

class MediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Decodes the pictures or the sound of a local MP4 file, one frame after the other. The file may come from anywhere:
/// it is read as MP4 whatever it claims to be, and cannot name another.
class MediaTrack {
public:
    enum class Kind { Pictures, Sound };

    /// Stands at the first frame. Throws a MediaError when there is none.
    MediaTrack(const std::filesystem::path& file, Kind kind);
    ~MediaTrack();

    /// Moves on by one frame, skipping what is damaged. False when no frame is left.
    bool Next();
    bool ended() const { return ended_; }
    /// When the frame is due, in seconds.
    double time() const;
    double duration() const;

    IVec2 size() const;
    /// The frame, scaled to the image.
    void CopyPicture(Image& image);
    /// The frame, in stereo.
    void AppendSound(Wave& wave);

private:
    struct Native;

    std::unique_ptr<Native> native_;
    bool ended_ = false;
};

}  // namespace Engine
