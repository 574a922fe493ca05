/*
 * Photographs named models or templates without showing a window and saves them as one PNG sheet.
 * The runtime, an offscreen window and the registered types have to be in place before Sheet loads
 * anything. Sheet chooses the views, has Photograph resolve each name, and copies the pictures
 * into a grid. Wrong usage returns 2 and a failure 1.
 */
#include "app/types.h"
#include "engine/core/runtime.h"
#include "engine/input/window.h"
#include "engine/render/graphics.h"
#include "engine/render/model.h"
#include "engine/scene/scenes.h"
#include "engine/scene/type_registry.h"

using namespace Engine;

namespace {

constexpr std::string_view usage = R"(Usage: hollowpine-photo OUT.png NAME...
Photographs models or templates in studio light: one from four sides, or several side by side.
)";

constexpr int columns = 4;
constexpr Color backdrop{0.36f, 0.42f, 0.48f};

// A model wins over a template of the same name.
Image Photograph(const std::string& name, const Graphics::Portrait& portrait) {
    if (Resources::Exists(Model::folder, name))
        return Graphics::Photograph(*Resources::Load<const Model>(name), portrait);
    return Graphics::Photograph(ObjectTemplate::Named(name), portrait);
}

Image Sheet(const std::vector<std::string>& names) {
    std::vector<Image> pictures;
    if (names.size() == 1) {
        for (const Vec2 view : {Vec2(30, 15), Vec2(0, 0), Vec2(90, 0), Vec2(210, 35)}) {
            pictures.push_back(Photograph(names[0], {{400, 520}, view.x, view.y, 0, 1, backdrop}));
        }
    } else {
        for (const std::string& name : names)
            pictures.push_back(Photograph(name, {.size{320, 320}, .background = backdrop}));
    }
    // All pictures of a sheet are made at one size, so the first gives the cell. There is at least
    // one, since main insists on a name.
    const IVec2 cell = pictures[0].size();
    const int count = static_cast<int>(pictures.size());
    // Rows are rounded up: six pictures give four columns and (6 + 3) / 4 = 2 rows, and the two
    // cells left over keep the backdrop.
    Image sheet(cell.x * std::min(count, columns), cell.y * ((count + columns - 1) / columns), backdrop);
    for (int i = 0; i < count; ++i) {
        for (int y = 0; y < cell.y; ++y) {
            // Picture 5 goes to column 1 of row 1.
            std::copy_n(&pictures[i].at(0, y), cell.x, &sheet.at(i % columns * cell.x, i / columns * cell.y + y));
        }
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argv[1][0] == '-') {
        fmt::print(stderr, usage);
        return 2;
    }
    try {
        // Declared before the runtime, so it is still listening while the runtime shuts down.
        const Log::Listener printer(Log::Print);
        const Runtime runtime;
        Runtime::Install<Window>(WindowOptions{.size{64, 64}, .offscreen = true});
        App::RegisterAllTypes(Runtime::Get<TypeRegistry>());
        if (!Sheet({argv + 2, argv + argc}).SavePng(argv[1]))
            throw std::runtime_error(fmt::format("cannot write {}", argv[1]));
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
