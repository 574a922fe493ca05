#pragma once

#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tweens.h"

/// Questions about the interface as it stands now. None of them needs a window.
namespace Engine::Ui {

/// The widget's bounds in pixels from the bottom left of the screen, also while it is inactive.
Rect ScreenRect(const SceneObject& widget);

/// Active, on an enabled canvas, and not faded away altogether.
bool IsShown(const SceneObject& widget);

/// The frontmost object that would take or block a press there; null when the press would reach the world.
SceneObject* HitTest(Vec2 screenPoint);

/// Whether a press on the middle of the widget would reach it, or something below it.
bool CanPress(const SceneObject& widget);

/// Whether a press there now would be refused as the rest of a double tap that began before the window there opened.
bool RefusesPress(Vec2 screenPoint);

/// Clicks the frontmost button with this shortcut that a press could reach. False when there is none.
bool PressShortcut(Key key);

}  // namespace Engine::Ui
