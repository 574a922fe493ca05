/*
 * Plays its sound once on being enabled or, when a longest pause is given, repeatedly by a delayed
 * call that schedules its successor; disabling cancels that call and stops the latest sound.
 */
#include "engine/audio/sound_emitter.h"

#include "engine/audio/audio_manager.h"
#include "engine/core/runtime.h"

namespace Engine {

void SoundEmitter::Describe(Fields& fields) {
    fields.Required("sound", sound);
    fields("volume", volume);
    fields("placed", placed);
    fields("every", every);
    fields.Expect(every.x >= 0 && every.y >= every.x, "every", "the shortest and the longest pause");
}

void SoundEmitter::OnEnable() {
    if (every.y > 0) {
        EmitLater();
    } else {
        Emit();
    }
}

void SoundEmitter::OnDisable() {
    CancelAllCalls();
    playing_.Stop();
}

void SoundEmitter::Emit() {
    playing_ = placed ? Audio::PlayFollowing(sound, transform(), volume) : Audio::Play(sound, volume);
}

// The next wait is counted from the start of the sound, not from its end.
void SoundEmitter::EmitLater() {
    CallLater("Emit", Runtime::Get<AudioManager>().random().Range(every.x, every.y), [this] {
        Emit();
        EmitLater();
    });
}

}  // namespace Engine
