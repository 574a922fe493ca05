#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"

/// Immediate-mode widgets for developers' views, drawn over everything else.
namespace Engine::DebugUi {

/// Pixels from the top left.
struct Area {
    float x = 0, y = 0, width = 0, height = 0;
};

struct Style {
    int fontSize = 14;
    Color color;
    bool wrap = false;
};

/// Raised once a frame, with or without a window. The calls below belong in its handlers.
Event<>& Drawing();

/// True in the frame in which it is pressed.
bool Button(Area area, std::string_view text, const Style& style = {});
void Label(Area area, std::string_view text, const Style& style = {});
void Box(Area area, Color color);
void TextField(Area area, std::string& text);

/// Until EndScroll, areas are measured from the top left of the content.
void BeginScroll(Area view, Vec2& position, Vec2 contentSize);
void EndScroll();

float TextHeight(std::string_view text, const Style& style, float width);

}  // namespace Engine::DebugUi
