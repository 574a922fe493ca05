#pragma once

#include "engine/audio/audio.h"
#include "game/game.h"

namespace Game {

/// Runs the operation that a button's key names.
class UIEventsManager : public Component {
public:
    static inline Ref<UIEventsManager> instance;

    static bool IsKnownKey(std::string_view key);

    /// Case does not matter. A key that names nothing only plays the sound.
    void OnClickedUI(std::string_view key, SceneObject* item = nullptr, const SoundName& soundName = {});

private:
    void OnCreate() override;
};

/// Has the Button on its object send a key.
class UIButtonBehaviour : public Component {
public:
    void Describe(Fields& fields) override;
    virtual void OnClickUIButton();

    std::string eventName;
    Ref<SceneObject> itemRef;
    SoundName soundName = "click_button";

private:
    void OnStart() override;
};

class RateButtonBehaviour : public UIButtonBehaviour {
public:
    void Describe(Fields& fields) override;
    void OnClickUIButton() override;

private:
    Ref<SceneObject> rateContent;
    Ref<SceneObject> rateDoneContent;
};

}  // namespace Game
