#pragma once

#include <string>

#include "engine/core/math.h"

namespace Testing {

/// An X server of our own for one test, on a display number that it picks itself.
class OwnDisplay {
public:
    explicit OwnDisplay(Engine::IVec2 size);
    ~OwnDisplay();
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    /// Such as ":3"; empty where Xvfb could not be started.
    const std::string& name() const { return name_; }

    /// The colour shown at a place of the screen, from 0 to 255, as another program would see it.
    Engine::Vec3 Shown(Engine::IVec2 at) const;

private:
    int server_ = -1;
    std::string name_;
};

}  // namespace Testing
