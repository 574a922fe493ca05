/*
 * Turns an analytics value into text by visiting the variant, with fmt's default format for
 * numbers and strings.
 */
#include "sdk/event_parameters.h"

#include <fmt/format.h>

namespace Sdk {

std::string ToText(const EventValue& value) {
    return std::visit(
        []<class T>(const T& held) -> std::string {
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, bool>) {
                // Without this branch fmt would write "true" and "false" in lower case.
                return held ? "True" : "False";
            } else {
                return fmt::format("{}", held);
            }
        },
        value);
}

}  // namespace Sdk
