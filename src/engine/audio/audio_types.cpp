/*
 * Makes the emitter component and the two audio resources known to the type registry it is given.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/sound_emitter.h"
#include "engine/audio/sound_group.h"
#include "engine/scene/type_registry.h"

namespace Engine {

void RegisterAudioTypes(TypeRegistry& types) {
    types.Add<SoundEmitter>();
    types.AddResources<SoundGroup, Playlist>();
}

}  // namespace Engine
