#pragma once

#include <optional>

#include "engine/input/input.h"
#include "engine/localization/localization.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

namespace Engine {
class Button;
class Text;
class UiImage;
}  // namespace Engine

namespace Sdk {

/// What the local mediation shows in place of an advertisement: a picture and a tip, with the game clock held.
class HouseCard : public Engine::Component {
public:
    void Describe(Engine::Fields& fields) override;

    /// Shows the next page for that much real time. Completes true when it stayed to the end, false when the player
    /// closed it. A rewarded one counts down, and closes only by its button.
    Engine::Task<bool> Show(float seconds, bool rewarded);
    bool IsShowing() const { return hold_.has_value(); }

private:
    struct Page {
        void Describe(Engine::Fields& fields);

        Engine::Sprite picture;
        Engine::TextKey text;
    };

    void OnCreate() override;

    std::vector<Page> pages_;
    Engine::Ref<Engine::SceneObject> screen_;
    Engine::Ref<Engine::UiImage> picture_, progress_;
    Engine::Ref<Engine::Text> text_, status_;
    Engine::Ref<Engine::Button> backdrop_, close_;

    std::optional<Engine::Time::Hold> hold_;
    std::size_t shown_ = 0;
    bool rewarded_ = false;
    bool closed_ = false;
    Engine::Key closeKey_ = Engine::Key::None;
};

}  // namespace Sdk
