#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Sdk {

/// A parameter of an analytics event, with its type; std::monostate is a missing value.
using EventValue = std::variant<std::monostate, bool, std::int64_t, float, double, std::string>;

/// In the order in which they were given.
using EventParameters = std::vector<std::pair<std::string, EventValue>>;

/// Booleans read "True" and "False", a missing value as the empty text.
std::string ToText(const EventValue& value);

}  // namespace Sdk
