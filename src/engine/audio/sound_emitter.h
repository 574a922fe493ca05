#pragma once

#include "engine/audio/audio.h"
#include "engine/scene/component.h"

namespace Engine {

/// Plays a sound for as long as it is enabled: a fridge's hum, an engine, an owl in a tree.
class SoundEmitter : public Component {
public:
    void Describe(Fields& fields) override;

    SoundName sound;
    float volume = 1;
    /// False plays it without a place.
    bool placed = true;
    /// When given, the sound is played again and again, each time after a pause of between these many seconds.
    Vec2 every{0};

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit();
    void EmitLater();

    SoundHandle playing_;
};

}  // namespace Engine
