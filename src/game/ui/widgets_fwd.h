/*
 * Declares the engine's widget classes by name for headers needing no more.
 */
#pragma once

namespace Engine {
class Button;
class Canvas;
class CanvasGroup;
class ScrollList;
class Slider;
class Text;
class UiImage;
}  // namespace Engine
