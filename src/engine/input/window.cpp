/*
 * Opens an SDL window with an OpenGL ES context, feeds its events to the input queue and shows
 * finished frames. The constructor sets hints and attributes before SDL creates what they affect,
 * and reports failure through Fail, which cleans up and throws. Afterwards the input state's
 * `polling` event drives PollEvents, and the present phase drives Present. An offscreen window
 * neither polls nor swaps. With a software rasteriser, a Presenter may swap the buffers on its own
 * thread.
 */
#include "engine/input/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <utility>

#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/input/presenter.h"
#include "engine/input/screen.h"
#include "engine/input/x_errors.h"

namespace Engine {
namespace {

constexpr IVec2 smallestWindow{480, 270};

// Within each run, Key must list its keys in the order of SDL's scancodes, because only the offset
// is carried over: SDL_SCANCODE_C lies 2 past SDL_SCANCODE_A and so becomes Key::A + 2, which is
// Key::C. Reordering the enum would silently remap the keyboard.
Key KeyOf(SDL_Scancode code) {
    const struct {
        SDL_Scancode first, last;
        Key key;
    } runs[] = {{SDL_SCANCODE_A, SDL_SCANCODE_SPACE, Key::A},
                {SDL_SCANCODE_F1, SDL_SCANCODE_F12, Key::F1},
                {SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, Key::Right},
                {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LALT, Key::LeftControl},
                {SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_ENTER, Key::Enter},
                {SDL_SCANCODE_AC_BACK, SDL_SCANCODE_AC_BACK, Key::Escape}};
    for (const auto& [first, last, key] : runs) {
        if (code >= first && code <= last) return static_cast<Key>(static_cast<int>(key) + code - first);
    }
    return Key::None;
}

std::optional<MouseButton> ButtonOf(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return MouseButton::Left;
    if (button == SDL_BUTTON_RIGHT) return MouseButton::Right;
    if (button == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
    return std::nullopt;
}

bool ShowsOnScreen(std::string_view videoDriver) {
    return videoDriver != "offscreen" && videoDriver != "dummy" && videoDriver != "evdev";
}

}  // namespace

Window::Window(const WindowOptions& options) : offscreen_(options.offscreen) {
    // The override priority wins even over an SDL_VIDEODRIVER set in the environment.
    if (offscreen_) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // SDL's handlers turn an interrupt into SDL_QUIT, which would go unread offscreen, where
    // nothing polls.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, offscreen_ ? "1" : "0");
    // Without these two hints SDL would also report a touch as a mouse event and the reverse, and
    // one tap would be pushed twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Drops older errors, so that Fail quotes only what goes wrong from here on.
    SDL_ClearError();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("No display could be opened");
    // With no display SDL settles for drawing into memory, and the game would run where nobody can see it.
    if (!offscreen_ && !ShowsOnScreen(SDL_GetCurrentVideoDriver())) {
        SDL_ClearError();  // What SDL met on its way there is beside the point.
        Fail("There is no display to show the window on");
    }

    // SDL takes the ES context from GLX on X11 when it can, EGL otherwise. A software rasteriser's GLX hands each
    // frame over in shared memory, where its EGL writes the whole picture down the display's socket.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!offscreen_) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!offscreen_ && options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const XErrorsNoted xErrors;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size.x,
                               options.size.y, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_ || xErrors.Any()) {
        Fail("The game needs OpenGL ES 3.0, which this computer's graphics driver does not offer");
    }

    // Creating the context has also made it current, which glGetString needs. Mesa's software
    // rasterisers go by these two names.
    const std::string_view renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    software_ = renderer.starts_with("llvmpipe") || renderer.starts_with("softpipe");
    // Asks for the real size in pixels, which on a high-density display can differ from the size
    // requested.
    Screen::SetSize(DrawableSize());
    Runtime::On(Phase::Present, this, [this] { Present(); });
    if (offscreen_) return;

    SDL_SetWindowMinimumSize(window_, smallestWindow.x, smallestWindow.y);
    SDL_GL_SetSwapInterval(1);
    // A graphics card shows frames without the game's thread waiting anyway.
    if (software_ && Presenter::Possible(window_)) {
        presenter_ = std::make_unique<Presenter>(window_, context_);
        // Without a second context, Present falls back to swapping on this thread.
        if (!presenter_->Ready()) presenter_.reset();
    }
    Runtime::Get<InputState>().polling.Subscribe(this, &Window::PollEvents);
}

Window::~Window() {
    Close();
}

// The message is built before Close, whose SDL calls could replace the error text that `why`
// points to. Close is called by hand because a constructor that throws never reaches the
// destructor.
void Window::Fail(std::string_view what) {
    const std::string_view why = SDL_GetError();
    const std::string message = why.empty() ? fmt::format("{}.", what) : fmt::format("{} ({}).", what, why);
    Close();
    throw WindowError(message);
}

// The presenter goes first, as its thread still uses the window, and then the context before the
// window. The null checks let this run on a window that is only partly built. Resetting the hint
// keeps a later window from being forced offscreen.
void Window::Close() {
    presenter_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (offscreen_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

bool Window::Drawing() {
    const Window* window = Runtime::TryGet<Window>();
    return window && window->drawing_;
}

// Returns 0, OpenGL's name for the window's own framebuffer, once a frame handed to the presenter
// has been shown.
unsigned Window::WaitForFramebuffer() {
    Window* window = Runtime::TryGet<Window>();
    if (window && window->presenter_) window->presenter_->WaitUntilShown();
    return 0;
}

bool Window::DrawsInSoftware() {
    const Window* window = Runtime::TryGet<Window>();
    return window && window->software_;
}

bool Window::ShowsMeanwhile() {
    const Window* window = Runtime::TryGet<Window>();
    return window && window->presenter_;
}

bool Window::HasTouchScreen() const {
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    }
    return false;
}

float Window::WaitForNextFrame() {
    if (const int rate = Screen::TargetFrameRate(); rate > 0) {
        // A little early, so that a display of the same rate sets the pace and no refresh is missed.
        const auto period = std::chrono::microseconds(970'000 / rate);
        // Each frame is due a period after the one before was due, so that one that ran long is made up by the
        // next rather than lost. One that ran later than that is not made up.
        due_ = std::max(due_ + period, std::chrono::steady_clock::now() - period);
        std::this_thread::sleep_until(due_);
    }
    const auto now = std::chrono::steady_clock::now();
    // Taken after the sleep, so the result spans the whole time since the previous call returned.
    return std::chrono::duration<float>(now - std::exchange(lastFrame_, now)).count();
}

IVec2 Window::DrawableSize() const {
    IVec2 size;
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

void Window::PollEvents() {
    // Relative mode also ends when the focus is lost or touch mode comes on, since CursorLocked is
    // then false.
    const bool capture = Input::CursorLocked() && Input::HasFocus();
    if (std::exchange(mouseCaptured_, capture) != capture) SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);

    SDL_Event event;
    while (SDL_PollEvent(&event)) Forward(event);
}

void Window::Forward(const SDL_Event& event) {
    const Vec2 pixels = DrawableSize();
    // SDL measures from the top, while the engine's positions start at the bottom.
    const auto fromFraction = [&](float x, float y) { return Vec2(x, 1 - y) * pixels; };
    const auto fromPoints = [&](int x, int y) {
        IVec2 points;
        SDL_GetWindowSize(window_, &points.x, &points.y);
        // The half aims at the middle of a point. In a window 100 points and 200 pixels high, y =
        // 0 gives 0.005 from the top, which is 199 pixels from the bottom.
        return fromFraction((x + 0.5f) / points.x, (y + 0.5f) / points.y);
    };
    const auto finger = [&](TouchPhase phase) {
        // A laptop's touch pad reports fingers too, but those are not on the screen.
        if (SDL_GetTouchDeviceType(event.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
        // Cuts SDL's 64-bit id down to a non-negative int, so it can never equal InputState's
        // negative id for the mouse.
        const int id = static_cast<int>(event.tfinger.fingerId & INT32_MAX);
        Input::Push(Raw::Finger{id, phase, fromFraction(event.tfinger.x, event.tfinger.y)});
    };

    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const Key key = KeyOf(event.key.keysym.scancode); key != Key::None) {
                Input::Push(Raw::KeyChange{key, event.type == SDL_KEYDOWN});
            }
            break;
        case SDL_TEXTINPUT: Input::Push(Raw::TextTyped{event.text.text}); break;
        case SDL_MOUSEMOTION:
            // yrel grows downwards, hence the minus sign.
            Input::Push(Raw::MouseMove{fromPoints(event.motion.x, event.motion.y),
                                       Vec2(event.motion.xrel, -event.motion.yrel)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const auto button = ButtonOf(event.button.button)) {
                Input::Push(Raw::MouseButtonChange{*button, event.type == SDL_MOUSEBUTTONDOWN});
            }
            break;
        case SDL_MOUSEWHEEL: Input::Push(Raw::Wheel{event.wheel.preciseY}); break;
        case SDL_FINGERDOWN: finger(TouchPhase::Began); break;
        case SDL_FINGERMOTION: finger(TouchPhase::Moved); break;
        case SDL_FINGERUP: finger(TouchPhase::Ended); break;
        case SDL_WINDOWEVENT:
            // Asks for the drawable size because the event itself carries points, not pixels.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Input::Push(Raw::Resize{DrawableSize()});
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Input::Push(Raw::Focus{true});
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::Push(Raw::Focus{false});
            break;
        case SDL_QUIT: Input::Push(Raw::Quit{}); break;
        default: break;
    }
}

void Window::Present() {
    if (!drawing_) return;
    // Raised before the frame is handed over or swapped, while it is still in the window's buffer.
    presenting.Raise();
    if (presenter_) {
        presenter_->Show();
    } else if (!offscreen_) {
        SDL_GL_SwapWindow(window_);
    }
}

}  // namespace Engine
