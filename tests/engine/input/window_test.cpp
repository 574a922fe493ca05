#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/input/window.h"
#include "engine/render/gl.h"
#include "engine/render/shaders.h"
#include "support/engine_test.h"
#include "support/own_display.h"

namespace Testing {
namespace {

using namespace Engine;

using WindowTest = EngineTest;

TEST_F(WindowTest, EachFrameIsShownWholeOnceItIsDone) {
    constexpr IVec2 screen{640, 360}, size{320, 180};
    const OwnDisplay display(screen);
    if (display.name().empty()) GTEST_SKIP() << "Xvfb is not installed";
    ::setenv("DISPLAY", display.name().c_str(), 1);
    Runtime::Install<Window>(WindowOptions{.size = size});

    // Each frame adds up layers over the whole window, each one step of 255 brighter in some channels: shown before
    // it was done, it would be darker.
    constexpr int layers = 200;
    const Gl::Program flat(Shaders::wholeScreen,
                           "uniform vec4 color;\nout vec4 result;\nvoid main() { result = color; }");
    Vec3 channels{0};
    Runtime::On(Phase::DrawInterface, this, [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, Window::WaitForFramebuffer());
        glViewport(0, 0, size.x, size.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        flat.Use();
        flat.Set("color", Vec4(channels / 255.0f, 0));
        for (int layer = 0; layer < layers; ++layer) glDrawArrays(GL_TRIANGLES, 0, 3);
    });

    // The window stands in the middle of the screen, as there is no window manager to place it. The X server may
    // map it only after the first frame has been shown.
    Step();
    for (const Vec3 lit : {Vec3(1, 0, 0), Vec3(0, 1, 1), Vec3(1, 1, 0)}) {
        channels = lit;
        Step();
        Window::WaitForFramebuffer();  // Only once the frame has been shown.
        EXPECT_EQ(fmt::format("{}", display.Shown(screen / 2)), fmt::format("{}", lit * float(layers)));
    }
    Restart();  // The window closes while its display is still there.
}

}  // namespace
}  // namespace Testing
