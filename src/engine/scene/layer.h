#pragma once

#include <cstdint>
#include <string>

#include "engine/core/fields.h"

namespace Engine {

/// One of the project's layers, 32 at most. The first is the default.
struct Layer {
    int index = 0;

    /// Throws for a name that the project does not declare.
    static Layer Named(std::string_view name);
    bool operator==(const Layer&) const = default;
};

/// Content writes a list of layer names, `all`, or {except: [names]}.
struct LayerMask {
    std::uint32_t bits = ~0u;

    static LayerMask Of(std::initializer_list<std::string_view> names);
    static constexpr LayerMask All() { return {}; }
    bool Contains(Layer layer) const { return (bits >> layer.index & 1) != 0; }
    LayerMask operator~() const { return {~bits}; }
};

void ReadField(const Data& data, Layer& layer, Loading&);
void ReadField(const Data& data, LayerMask& mask, Loading&);

}  // namespace Engine
