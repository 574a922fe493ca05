/*
 * Registers the interface's component types under the names content uses, and adds a check on the
 * icons.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/content.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/sprite_source.h"
#include "engine/ui/ui.h"

namespace Engine {
namespace {

void CheckIcons(std::vector<std::string>& problems) {
    constexpr IVec2 trialSize{16};
    for (const std::string& name : Content::List("icons", ".svg")) {
        // Loading alone reads just the root's attributes, so a small trial drawing is needed to
        // find an SVG that cannot be drawn.
        if (Sprite::Named(name).source()->Rasterise(trialSize).empty()) {
            problems.push_back(fmt::format("icons/{}.svg: expected a drawing that can be read", name));
        }
    }
}

}  // namespace

void RegisterUiTypes(TypeRegistry& types) {
    types.AddAs<UiRect>("Rect");
    types.AddAs<UiImage>("Image");
    types.Add<Canvas, CanvasGroup, Layout, AspectFitter, RawImage, Text, Button, Slider, TextField, ScrollList,
              FocusSizeEffect>();
    types.AddCheck(CheckIcons);
}

}  // namespace Engine
