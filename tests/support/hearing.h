#pragma once

#include "engine/audio/audio_manager.h"
#include "engine/core/runtime.h"

namespace Testing {

inline void UseLoopbackDevice() {
    Engine::Runtime::Get<Engine::AudioManager>().UseDevice(Engine::SoundDevice::OpenLoopback());
}

/// Steps the game and the loopback device together; gives how loud the left and the right ear were, from 0 to 1.
inline Engine::Vec2 Listen(float seconds) {
    using namespace Engine;
    constexpr int framesPerSecond = 60;
    Vec2 energy(0);
    const auto frames = std::lround(seconds * framesPerSecond);
    for (int frame = 0; frame < frames; ++frame) {
        Runtime::Current().Step(1.0f / framesPerSecond);
        const Wave mix = Runtime::Get<AudioManager>().device()->Render(Wave::rate / framesPerSecond);
        for (std::size_t i = 0; i < mix.samples.size(); ++i) energy[i % 2] += std::pow(mix.samples[i] / 32768.0f, 2.0f);
    }
    return glm::sqrt(energy / static_cast<float>(frames * Wave::rate / framesPerSecond));
}

}  // namespace Testing
