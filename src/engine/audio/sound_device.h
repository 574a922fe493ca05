#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/wave.h"
#include "engine/core/math.h"

namespace Engine {

/// Makes heard what the audio manager has decided. It keeps no time and knows no distances.
class SoundDevice {
public:
    /// One sound on the device, which must outlive it. When it goes, the sound is faded out too fast to notice.
    class Channel {
    public:
        Channel(SoundDevice& device, unsigned source) : device_(device), source_(source) {}
        Channel(const Channel&) = delete;
        Channel& operator=(const Channel&) = delete;
        ~Channel();

        /// The direction is as the listener sees it; zero is the middle of the head.
        void Set(float gain, bool paused, Vec3 direction = Vec3(0));
        /// Appends to a stream.
        void Queue(const Wave& wave);
        /// The sound ends by itself, on the device's clock, after the channel has gone.
        void LetFinish() { letFinish_ = true; }

    private:
        friend class SoundDevice;

        SoundDevice& device_;
        unsigned source_;
        std::vector<unsigned> queued_;
        bool wantsStart_ = true;
        bool paused_ = false;
        bool letFinish_ = false;
    };

    /// Null when the system has none.
    static std::unique_ptr<SoundDevice> OpenDefault();
    /// A device without a speaker, which mixes when Render asks.
    static std::unique_ptr<SoundDevice> OpenLoopback();
    ~SoundDevice();

    /// Starts with the channel's first Set. Null when the file cannot be read or the device is full.
    std::unique_ptr<Channel> Play(const std::filesystem::path& file, bool loop, float pitch = 1);
    std::unique_ptr<Channel> OpenStream();

    void Update(float seconds);
    /// The next stereo frames of a loopback device.
    Wave Render(int frames);

private:
    struct Native;
    struct Retired {
        unsigned source;
        std::vector<unsigned> buffers;
        float secondsLeft;
    };

    explicit SoundDevice(std::unique_ptr<Native> native);
    unsigned BufferOf(const std::filesystem::path& file);
    static void Delete(const Retired& retired);

    std::unique_ptr<Native> native_;
    std::map<std::filesystem::path, unsigned> buffers_;
    std::vector<Retired> retired_;
};

}  // namespace Engine
