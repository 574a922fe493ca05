#include "app/desktop_controls.h"

#include "engine/ui/placement.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/flow/transition_manager.h"
#include "game/player/player_controller.h"
#include "game/player/player_interaction.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "game/ui/joystick.h"

namespace App {

using namespace Engine;
using namespace Game;

namespace {

constexpr Key shortcuts[] = {Key::Escape, Key::Tab, Key::V, Key::Enter};

/// The window, popup, advertisement or fade that lies over the world, if any.
const SceneObject* Cover() {
    const SceneObject* hit = Ui::HitTest(Vec2(Screen::Size()) * 0.5f);
    return hit && !hit->Get<LookInputZone>() ? hit : nullptr;
}

}  // namespace

void DesktopControls::OnUpdate() {
    for (const Key key : shortcuts) {
        if (Input::WasPressed(key)) Ui::PressShortcut(key);
    }

    const Ref<PlayerController> body = PlayerController::instance;
    // Whatever swapped the controls, the body plays with the ones in use.
    if (body) body->mobileInput = Input::TouchMode();

    const bool inMap = body && GameManager::instance && GameManager::instance->CurrentScene() != GameScene::MENU;
    const SceneObject* cover = inMap ? Cover() : nullptr;
    // A frame late, or the click that closes a window would also use whatever is behind it.
    const bool inReach = inMap && !cover;
    if (std::exchange(worldWasInReach_, inReach) && inReach) {
        Play(*body);
    } else if (Input::WasPressed(Key::F1)) {
        // Where the body's keys are not read, in the menu, behind a window or in a cut-scene, F1 swaps all the same.
        Input::SetTouchMode(!Input::TouchMode());
        if (body) body->mobileInput = Input::TouchMode();
    }

    const bool fading = cover && cover->GetAbove<TransitionManager>();
    Input::SetCursorLocked((inReach || fading) && !Input::TouchMode());
}

void DesktopControls::Play(PlayerController& body) {
    if (PlayerInteraction::instance) PlayerInteraction::instance->PCInput();
    // One of those keys swaps the controls.
    Input::SetTouchMode(body.mobileInput);

    // A run of mouse movement is what a drag is to a finger.
    const Ref<SimpleSmoothMouseLook> look = SimpleSmoothMouseLook::instance;
    const bool looking = look && look->live() && look->canLook && Input::MouseDelta() != Vec2(0);
    if (std::exchange(looking_, looking) == looking || !look) return;
    looking ? look->OnStartOrbit() : look->OnFinishOrbit();
}

void ControlsListener::OnUpdate() {
    const Controls controls = Input::TouchMode() ? Controls::touch : Controls::desktop;
    if (std::exchange(seen_, controls) != controls) OnControlsChanged(controls);
}

void ShownWithControls::OnControlsChanged(Controls controls) {
    auto& group = object().Require<CanvasGroup>();
    group.blocksPresses = controls == controls_;
    group.alpha = controls == controls_ ? 1 : 0;
}

void DesktopPlace::Describe(Fields& fields) {
    DescribePoint(fields, "anchor", desktop_.anchor);
    fields("at", desktop_.at);
    fields("scale", desktop_.scale);
}

void DesktopPlace::OnCreate() {
    const auto& rect = object().Require<UiRect>();
    touch_ = {rect.anchorMin, rect.position};
}

void DesktopPlace::OnControlsChanged(Controls controls) {
    const auto& [anchor, at, scale] = controls == Controls::desktop ? desktop_ : touch_;
    auto& rect = object().Require<UiRect>();
    rect.Pin(anchor, anchor, rect.size, at);
    transform().SetLocalScale(Vec3(scale));
}

}  // namespace App
