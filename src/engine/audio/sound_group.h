#pragma once

#include <filesystem>
#include <string>

#include "engine/core/resources.h"

namespace Engine {

/// A named sound with its variations. It states its own length, so the game keeps time without the baked files.
struct SoundGroup {
    static constexpr ResourceFolder folder{"sounds", ResourceFolder::Library};

    void Describe(Fields& fields);
    /// Below the baked folder.
    std::string FileOf(int variation) const;
    /// 1 up to the start of the range, 0 from its end.
    float GainAt(float distance) const;

    std::string resourceName;
    float length = 0;
    bool loop = false;
    int variations = 1;
    /// How many may play at once; one more takes the place of the oldest.
    int voices = 6;
    float volume = 1;
    /// Each play is faster or slower by up to this share.
    float pitchSpread = 0;
    Vec2 range{2, 25};
    std::string bus;
    Data recipe;
};

/// A piece of music that loops.
struct Playlist {
    static constexpr ResourceFolder folder{"music", ResourceFolder::Library};

    void Describe(Fields& fields);
    std::string File() const;

    std::string resourceName;
    float tempo = 0;
    float beats = 0;
    float volume = 1;
    Data recipe;
};

}  // namespace Engine
