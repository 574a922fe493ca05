/*
 * Fills a type registry with the engine's types by passing it to one registration function after
 * another. VideoPlayer is the exception: it is added here directly, so it has no registration
 * function of its own in this list.
 */
#include "engine/engine_types.h"

#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/blocks/blocks.h"
#include "engine/localization/localization.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/physics.h"
#include "engine/render/graphics.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_types.h"
#include "engine/video/video_player.h"

namespace Engine {

void RegisterEngineTypes(TypeRegistry& types) {
    RegisterPhysicsTypes(types);
    RegisterNavigationTypes(types);
    RegisterLocalizationTypes(types);
    RegisterRenderTypes(types);
    RegisterBlockTypes(types);
    RegisterUiTypes(types);
    RegisterAudioTypes(types);
    types.Add<VideoPlayer>();
    RegisterAnimationTypes(types);
}

}  // namespace Engine
