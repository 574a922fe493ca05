#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/animation/easing.h"

namespace Engine {

/// One number over time. Between keys it runs smoothly and without overshooting, unless a key says how to reach it.
class Keys {
public:
    struct Approach {
        enum Kind { Smooth, Linear, Step, Eased };

        Kind kind = Smooth;
        Easing easing;
    };

    struct Key {
        float time = 0;
        float value = 0;
        Approach approach;
        float slope = 0;
    };

    Keys() = default;
    /// With a period, the last key leads round to the first.
    Keys(std::vector<Key> keys, std::optional<float> period);

    bool empty() const { return keys_.empty(); }
    float Sample(float time) const;

private:
    std::vector<Key> keys_;
};

/// What a clip or timeline does to one object.
struct Track {
    /// The parts of a vector follow each other.
    enum Channel {
        X,
        Y,
        Z,
        OffsetX,
        OffsetY,
        OffsetZ,
        Pitch,
        Yaw,
        Roll,
        ScaleX,
        ScaleY,
        ScaleZ,
        LookX,
        LookY,
        LookZ,
        Active,
        Fov,
        Intensity,
        Alpha,
        channelCount
    };

    /// `tracks` is the whole map, in which this one may name another as its pattern.
    Track(const Data& tracks, const Data::Entry& entry, float length, bool loop);

    bool Has(Channel first, int count = 1) const;
    float Sample(Channel channel, float time, float otherwise) const;
    Vec3 Sample(Channel first, float time, Vec3 otherwise) const;

    Data target;
    Data lookAt;  ///< The object to face, if any.
    bool faceTravel = false;
    std::array<Keys, channelCount> channels;
    float shift = 0;
    float period = 0;  ///< Zero unless it loops.
};

}  // namespace Engine
