#include "app/options.h"

#include "app/types.h"
#include "engine/core/content.h"
#include "engine/device/links.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "engine/scene/type_registry.h"

namespace App {

using namespace Engine;

void Start(const Options& options) {
    // Read now, so that a bad file ends the start instead of failing inside whichever service asks first.
    Content::Services();
    Input::SetTouchMode(options.touch);
    Links::SetStartLink(options.link);
    RegisterAllTypes(Runtime::Get<TypeRegistry>());
    Scenes::Boot();
}

}  // namespace App
