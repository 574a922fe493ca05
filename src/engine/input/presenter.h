#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

struct SDL_Window;

namespace Engine {

/// Shows finished frames from a thread of its own, so that the game's thread goes on to the next frame meanwhile.
/// Mesa's software rasteriser makes the thread that shows a frame wait until every pixel of it is shaded and then
/// copy it to the display: a third of a frame in which the game's thread would otherwise set up nothing.
///
/// The thread swaps the window's buffers in a second context, which shares the window with the game's. The two
/// never use the window at once: the game's context lets go of it once a frame is handed over, and takes it up again
/// only once that frame has been shown.
class Presenter {
public:
    /// Whether the window's context, which is current, comes from GLX, where a window may be current in two contexts
    /// at once.
    static bool Possible(SDL_Window* window);

    /// With the window's context current; it stays current on this thread.
    Presenter(SDL_Window* window, void* context);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    /// Whether a second context could be made. Without one there is nothing to hand frames to.
    bool Ready() const { return shared_ != nullptr; }

    /// Hands the frame drawn into the window to be shown.
    void Show();
    /// Waits until the frame handed over has been shown, so that the window can be drawn into again.
    void WaitUntilShown();

private:
    void Run();

    SDL_Window* window_;
    void* shared_ = nullptr;
    /// Has no buffers, and is bound while a frame is shown, so that nothing of this context touches the window.
    unsigned elsewhere_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    void* drawn_ = nullptr;  ///< The frame handed over: passed once all its drawing is done.
    bool showing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace Engine
