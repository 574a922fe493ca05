#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace Engine {

class RawImage;
class Texture;

/// Plays a local MP4 file into a texture, with its sound, on the real-time clock. Its events are raised from the
/// frame, never from inside a call.
class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    /// `clip` names a video of content/videos; `screen` is a raw image that is to show it.
    void Describe(Fields& fields) override;

    void SetFile(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }

    /// Opens the file and decodes its first picture: then comes `prepared` or `errorReceived`.
    void Prepare();
    /// From the beginning, preparing first if need be. The last picture stays.
    void Play();
    /// Stays prepared.
    void Stop();

    bool IsPlaying() const;
    /// In pixels; zero until prepared.
    IVec2 size() const;
    /// Of the video's own size; null until prepared.
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    Event<> prepared;
    Event<> started;
    Event<> endReached;
    Event<const std::string&> errorReceived;

protected:
    void OnDisable() override { Stop(); }

private:
    struct Playback;

    void OnLateUpdate() override;
    bool Open();
    void Begin();
    void Advance();
    void ShowPicture();

    std::filesystem::path file_;
    Ref<RawImage> screen_;
    std::shared_ptr<Texture> texture_;
    std::unique_ptr<Playback> playback_;
    float volume_ = 1;
    bool prepareWanted_ = false;
    bool playWanted_ = false;
};

}  // namespace Engine
