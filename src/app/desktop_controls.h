#pragma once

#include "engine/scene/component.h"

namespace Game {
class PlayerController;
}

namespace App {

NAMED_ENUM(Controls, touch, desktop);

/// The platform's side of keyboard and mouse. It changes no rule of the game: keys stand for the buttons on the screen.
class DesktopControls : public Engine::Component {
private:
    void OnUpdate() override;
    void Play(Game::PlayerController& body);

    bool worldWasInReach_ = false;
    bool looking_ = false;
};

/// Base of the widgets that differ between the two kinds of controls, which can change during play.
class ControlsListener : public Engine::Component {
protected:
    virtual void OnControlsChanged(Controls controls) = 0;

private:
    void OnEnable() override { OnUpdate(); }
    void OnUpdate() override;

    std::optional<Controls> seen_;
};

/// Hides a widget from the other kind of controls, through its CanvasGroup: whether it is active is the game's affair.
class ShownWithControls : public ControlsListener {
public:
    void Describe(Engine::Fields& fields) override { fields.Required("controls", controls_); }

private:
    void OnControlsChanged(Controls controls) override;

    Controls controls_ = Controls::touch;
};

/// Where a widget goes when no thumb has to reach it.
class DesktopPlace : public ControlsListener {
public:
    void Describe(Engine::Fields& fields) override;

private:
    struct Place {
        Engine::Vec2 anchor{0.5f};
        Engine::Vec2 at{0};
        float scale = 1;
    };

    void OnCreate() override;
    void OnControlsChanged(Controls controls) override;

    Place desktop_;
    Place touch_;
};

}  // namespace App
