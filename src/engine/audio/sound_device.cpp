#include "engine/audio/sound_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "engine/core/log.h"

namespace Engine {
namespace {

// The mixer ramps a change of gain over its next block; a source that is cut before that clicks.
constexpr float releaseSeconds = 0.1f;
// How far the device's clock may lag behind the frames' before a sound's end is cut off.
constexpr float finishSeconds = 0.5f;
// The volume sliders start at half, which should be loud enough; at full, the mixer's limiter holds the peaks.
constexpr float outputGain = 1.8f;

ALuint MakeBuffer(const Wave& wave) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, wave.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, wave.samples.data(),
                 static_cast<ALsizei>(wave.samples.size() * sizeof(std::int16_t)), Wave::rate);
    return buffer;
}

void LogSystemSoundError(const char* file, int line, const char* function, int, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    Log::Info("The system's sound layer, in {} ({}:{}): {}", function, file, line, text);
}

/// Without a sound card, the system's sound layer prints a screenful of its failures to the terminal, which buries
/// the one plain line that the game gives. Its details go to the log instead.
void QuietSystemSound() {
    // Loaded by the sound library later on; opening it first only sets where its messages go.
    static void* const layer = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (!layer) return;
    if (const auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(layer, "snd_lib_error_set_handler")))
        setHandler(LogSystemSoundError);
}

ALint Ask(ALuint source, ALenum property) {
    ALint value = 0;
    alGetSourcei(source, property, &value);
    return value;
}

}  // namespace

struct SoundDevice::Native {
    static std::unique_ptr<SoundDevice> Adopt(ALCdevice* device, const ALCint* attributes) {
        if (!device) return nullptr;
        auto native = std::make_unique<Native>(device, alcCreateContext(device, attributes));
        if (!native->context || !alcMakeContextCurrent(native->context)) return nullptr;
        alDistanceModel(AL_NONE);
        alListenerf(AL_GAIN, outputGain);
        return std::unique_ptr<SoundDevice>(new SoundDevice(std::move(native)));
    }

    ~Native() {
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
    }

    ALCdevice* device;
    ALCcontext* context;
};

std::unique_ptr<SoundDevice> SoundDevice::OpenDefault() {
    QuietSystemSound();
    return Native::Adopt(alcOpenDevice(nullptr), nullptr);
}

std::unique_ptr<SoundDevice> SoundDevice::OpenLoopback() {
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, Wave::rate, 0};
    return Native::Adopt(alcLoopbackOpenDeviceSOFT(nullptr), attributes);
}

SoundDevice::SoundDevice(std::unique_ptr<Native> native) : native_(std::move(native)) {}

SoundDevice::~SoundDevice() {
    for (const Retired& retired : retired_) Delete(retired);
    for (const auto& [file, buffer] : buffers_) alDeleteBuffers(1, &buffer);
}

std::unique_ptr<SoundDevice::Channel> SoundDevice::Play(const std::filesystem::path& file, bool loop, float pitch) {
    const ALuint buffer = BufferOf(file);
    std::unique_ptr<Channel> channel = buffer ? OpenStream() : nullptr;
    if (!channel) return nullptr;
    alSourcei(channel->source_, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(channel->source_, AL_LOOPING, loop);
    alSourcef(channel->source_, AL_PITCH, pitch);
    return channel;
}

std::unique_ptr<SoundDevice::Channel> SoundDevice::OpenStream() {
    ALuint source = 0;
    alGenSources(1, &source);
    if (!source) return nullptr;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    return std::make_unique<Channel>(*this, source);
}

unsigned SoundDevice::BufferOf(const std::filesystem::path& file) {
    const auto [entry, isNew] = buffers_.try_emplace(file, 0);
    if (!isNew) return entry->second;
    if (const std::optional<Wave> wave = Wave::Load(file)) {
        entry->second = MakeBuffer(*wave);
    } else {
        Log::Warning("The sound {} has not been baked", file.string());
    }
    return entry->second;
}

void SoundDevice::Update(float seconds) {
    for (Retired& retired : retired_) retired.secondsLeft -= seconds;
    std::erase_if(retired_, [](const Retired& retired) {
        if (retired.secondsLeft > 0) return false;
        Delete(retired);
        return true;
    });
}

void SoundDevice::Delete(const Retired& retired) {
    alDeleteSources(1, &retired.source);
    for (const ALuint buffer : retired.buffers) alDeleteBuffers(1, &buffer);
}

Wave SoundDevice::Render(int frames) {
    Wave wave{2, std::vector<std::int16_t>(frames * 2)};
    alcRenderSamplesSOFT(native_->device, wave.samples.data(), frames);
    return wave;
}

SoundDevice::Channel::~Channel() {
    if (!letFinish_) alSourcef(source_, AL_GAIN, 0);
    device_.retired_.push_back({source_, std::move(queued_), letFinish_ ? finishSeconds : releaseSeconds});
}

void SoundDevice::Channel::Set(float gain, bool paused, Vec3 direction) {
    alSourcef(source_, AL_GAIN, gain);
    alSource3f(source_, AL_POSITION, direction.x, direction.y, -direction.z);
    if (paused) {
        if (!paused_) alSourcePause(source_);
    } else if (wantsStart_ || paused_) {
        // Playing a source that has ended would repeat it.
        const ALint state = Ask(source_, AL_SOURCE_STATE);
        if (state == AL_PAUSED || (wantsStart_ && state != AL_PLAYING)) alSourcePlay(source_);
        wantsStart_ = false;
    }
    paused_ = paused;
}

void SoundDevice::Channel::Queue(const Wave& wave) {
    for (ALint played = Ask(source_, AL_BUFFERS_PROCESSED); played > 0; --played) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        alDeleteBuffers(1, &buffer);
        std::erase(queued_, buffer);
    }
    queued_.push_back(MakeBuffer(wave));
    alSourceQueueBuffers(source_, 1, &queued_.back());
    // A stream that ran dry has stopped.
    wantsStart_ = true;
}

}  // namespace Engine
