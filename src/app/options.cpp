#include "app/options.h"

#include "app/types.h"
#include "engine/core/content.h"
#include "engine/device/links.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "engine/scene/type_registry.h"
#include "engine/storage/files.h"

namespace App {

using namespace Engine;

void RefuseASecondCopy() {
    if (!DataFolderInUse()) return;
    throw std::runtime_error(
        fmt::format("Hollow Pine is already running with its data in {}; close that one first, or give this one "
                    "another --data-dir.",
                    DataFolder().string()));
}

void Start(const Options& options) {
    RefuseASecondCopy();
    // Read now, so that a bad file ends the start instead of failing inside whichever service asks first.
    Content::Services();
    Input::SetTouchMode(options.touch);
    Links::SetStartLink(options.link);
    RegisterAllTypes(Runtime::Get<TypeRegistry>());
    Scenes::Boot();
}

}  // namespace App
