#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class Presenter;

struct WindowOptions {
    std::string title;
    IVec2 size{1280, 720};
    bool fullscreen = false;
    /// Draws to memory and needs no display. Such a window has no events of its own.
    bool offscreen = false;
};

/// There is no display, or no OpenGL ES 3. The message is fit to show to a player.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The window and its OpenGL ES 3.0 context, made by Runtime::Install<Window>(options). It feeds Input, keeps
/// Screen's size true and presents each frame. Without one nothing is drawn and everything else still runs.
class Window : public Object {
public:
    explicit Window(const WindowOptions& options);
    ~Window() override;

    /// Whether this frame is drawn: there is a window, and its drawing is on.
    static bool Drawing();
    /// Lets a long unattended run draw only the frames that it wants a picture of.
    void SetDrawing(bool drawing) { drawing_ = drawing; }

    /// Where frames are shown from a thread of their own, waits until the frame before has been shown; then gives the
    /// window's framebuffer to draw into.
    static unsigned WaitForFramebuffer();
    /// Whether the context is Mesa's software rasteriser, which shades on the processor's threads.
    static bool DrawsInSoftware();
    /// Whether frames are shown while the next is drawn, so that WaitForFramebuffer early in a frame may wait.
    static bool ShowsMeanwhile();

    bool HasTouchScreen() const;

    /// Sleeps until the next frame is due at Screen's target rate; gives the real seconds since the last call.
    float WaitForNextFrame();

    /// A drawn frame is complete, and can still be read back.
    Event<> presenting;

private:
    [[noreturn]] void Fail(std::string_view what);
    void Close();
    void PollEvents();
    void Forward(const SDL_Event& event);
    void Present();
    IVec2 DrawableSize() const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Presenter> presenter_;
    bool offscreen_ = false;
    bool software_ = false;
    bool drawing_ = true;
    bool mouseCaptured_ = false;
    std::chrono::steady_clock::time_point lastFrame_ = std::chrono::steady_clock::now(), due_ = lastFrame_;
};

}  // namespace Engine
