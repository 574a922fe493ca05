#pragma once

#include <cstdlib>

#include "engine/input/window.h"
#include "engine/render/graphics.h"
#include "support/engine_test.h"

namespace Testing {

/// Gives the runtime an offscreen window that draws only the frames that are captured.
inline void OpenWindow(Engine::IVec2 size = {320, 180}) {
    Engine::Runtime::Install<Engine::Window>(Engine::WindowOptions{.size = size, .offscreen = true}).SetDrawing(false);
}

/// Steps one frame and gives it, interface and all. With HOLLOWPINE_TEST_PICTURES naming a folder, it is also saved
/// there under the test's name and the label.
inline Engine::Image CaptureFrame(std::string_view label = "") {
    Engine::Image frame;
    Engine::Graphics::CaptureScreen([&](const Engine::Image& screen) { frame = screen; });
    Engine::Runtime::Current().Step(1.0f / 60.0f);
    if (const char* folder = std::getenv("HOLLOWPINE_TEST_PICTURES")) {
        const char* test = testing::UnitTest::GetInstance()->current_test_info()->name();
        EXPECT_TRUE(frame.SavePng(fmt::format("{}/{}{}.png", folder, test, label)));
    }
    return frame;
}

/// The mean colour, from 0 to 1, of a part of a picture given in shares of its size from the top left.
inline Engine::Vec3 MeanColor(const Engine::Image& image, Engine::Rect part = {{0.48f, 0.48f}, {0.52f, 0.52f}}) {
    const Engine::IVec2 from = part.min * Engine::Vec2(image.size());
    const Engine::IVec2 to = glm::ceil(part.max * Engine::Vec2(image.size()));
    Engine::Vec3 sum{0};
    for (int y = from.y; y < to.y; ++y) {
        for (int x = from.x; x < to.x; ++x) sum += Engine::Vec3(image.at(x, y));
    }
    return sum / (255.0f * static_cast<float>((to.x - from.x) * (to.y - from.y)));
}

MATCHER_P(IsColor, expected, fmt::format("is close to {}", Engine::Vec3(expected))) {
    *result_listener << fmt::format("it is {}", Engine::Vec3(arg));
    return glm::distance(Engine::Vec3(arg), Engine::Vec3(expected)) < 0.06f;
}

}  // namespace Testing
