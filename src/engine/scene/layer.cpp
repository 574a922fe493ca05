/*
 * Turns layer names into indices and bit masks by their position in the project's list, so
 * reordering that list changes the bits. The third layer has index 2 and mask bit 4.
 */
#include "engine/scene/layer.h"

#include <algorithm>

#include "engine/core/content.h"

namespace Engine {
namespace {

// The asker is the piece of content that a failure is reported against; Named has none and passes
// an empty one.
Layer FindLayer(std::string_view name, const Data& asker) {
    const std::vector<std::string>& layers = Content::project().layers;
    const auto found = std::ranges::find(layers, name);
    if (found == layers.end()) asker.FailUnknown("layer", name, layers);
    return {static_cast<int>(found - layers.begin())};
}

}  // namespace

Layer Layer::Named(std::string_view name) {
    return FindLayer(name, {});
}

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
    LayerMask mask{0};
    for (const std::string_view name : names) mask.bits |= 1u << Layer::Named(name).index;
    return mask;
}

void ReadField(const Data& data, Layer& layer, Loading&) {
    layer = FindLayer(data.Text(), data);
}

void ReadField(const Data& data, LayerMask& mask, Loading& loading) {
    if (data.IsScalar() && data.Text() == "all") {
        mask = LayerMask::All();
    } else if (data.IsMap()) {
        Fields fields(data, loading);
        // Reads the excluded layers into the mask itself, which is then inverted: excluding only
        // the first layer leaves every bit but the lowest.
        fields.Required("except", mask);
        fields.Finish();
        mask = ~mask;
    } else {
        mask = {0};
        for (const Data& name : data.Items()) mask.bits |= 1u << FindLayer(name.Text(), name).index;
    }
}

}  // namespace Engine
