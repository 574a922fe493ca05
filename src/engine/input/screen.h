#pragma once

#include "engine/core/event.h"
#include "engine/core/math.h"

/// The screen, with or without a window. Positions on it are pixels from the bottom left corner.
namespace Engine::Screen {

/// 1280x720 until a window or a resize event says otherwise.
IVec2 Size();
void SetSize(IVec2 size);

/// The part that no notch or rounded corner covers.
Rect SafeArea();
/// Pixels lost at the left, bottom, right and top.
void SetSafeInsets(Vec4 insets);

/// The size or the safe area has changed.
Event<>& Changed();

/// Frames a second; 0 leaves it to the display.
int TargetFrameRate();
void SetTargetFrameRate(int rate);

}  // namespace Engine::Screen
