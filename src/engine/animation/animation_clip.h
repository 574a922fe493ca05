#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/resources.h"

namespace Engine {

struct Track;

/// A component that takes the events of the clips played on its object, or the signals that a timeline sends to it.
class IAnimationEventListener {
public:
    /// False for a name that it does not know. An event that nobody knows is logged as an error.
    virtual bool OnAnimationEvent(std::string_view name) = 0;

protected:
    ~IAnimationEventListener() = default;
};

/// Something that happens at one moment of a clip or timeline.
struct Cue {
    float time = 0;
    std::string name;
};

/// Keyframed movement of an object and those below it, with events. See docs/animation.md.
struct AnimationClip {
    static constexpr ResourceFolder folder{"animations/clips", ResourceFolder::Library};

    void Describe(Fields& fields);
    /// Needs the length and whether it loops.
    void ReadTracks(const Data& map);

    std::string resourceName;
    float length = 0;
    bool loop = false;
    std::vector<std::shared_ptr<const Track>> tracks;
    std::vector<Cue> events;
};

}  // namespace Engine
