#pragma once

#include <gtest/gtest.h>

namespace Testing {

/// Leaves Vesk alone and blind in the loaded map, placing him first if need be. He has to visit every accessible zone,
/// reach every waypoint he sets out for, and never stand still for over 20 s unless he is asleep.
testing::AssertionResult PatrolsWholeMap(float minutes = 30);

}  // namespace Testing
