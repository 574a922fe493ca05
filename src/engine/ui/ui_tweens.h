#pragma once

#include "engine/animation/tween.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class UiImage;

/// The widget is the tween's target, so Tweens::Kill(widget) ends them.
namespace Tweens {

Tween Fade(Graphic& graphic, float alpha, float seconds);
Tween Fade(CanvasGroup& group, float alpha, float seconds);
Tween Fill(UiImage& image, float amount, float seconds);

}  // namespace Tweens
}  // namespace Engine
