#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace Testing {

/// Notes every sound that starts while it exists. Audio::IsPlaying and Music::Current tell what plays now.
class SoundLog : public Engine::Object {
public:
    SoundLog() {
        Engine::Audio::Started().Subscribe(this, [this](const auto& sound) { started.push_back(sound); });
    }

    int Count(std::string_view name) const {
        return static_cast<int>(std::ranges::count(started, name, &Engine::Audio::StartedSound::name));
    }

    /// The names since the last call, in order.
    std::vector<std::string> Take() {
        std::vector<std::string> names;
        for (const auto& sound : started) names.push_back(sound.name);
        started.clear();
        return names;
    }

    std::vector<Engine::Audio::StartedSound> started;
};

}  // namespace Testing
