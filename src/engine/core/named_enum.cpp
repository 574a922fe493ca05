/*
 * Splits the source text of an enumerator list into names and values, which the two searches then
 * scan in order of declaration.
 */
#include "engine/core/named_enum.h"

#include <algorithm>
#include <sstream>

namespace Engine {

EnumNames::EnumNames(std::string_view declaration) {
    std::istringstream list{std::string(declaration)};
    int value = 0;
    for (std::string item; std::getline(list, item, ',');) {
        std::erase(item, ' ');
        if (item.empty()) continue;
        const std::size_t equals = item.find('=');
        // Counts on from an explicit value as the language does: "A, B = 5, C" gives 0, 5, 6. Base
        // 0 also accepts hexadecimal literals.
        if (equals != std::string::npos) value = std::stoi(item.substr(equals + 1), nullptr, 0);
        all_.push_back({item.substr(0, equals), value++});
    }
}

const EnumNames::Enumerator* EnumNames::Find(int value) const {
    // Of enumerators that share a value, the first declared is found.
    const auto found = std::ranges::find(all_, value, &Enumerator::value);
    return found == all_.end() ? nullptr : &*found;
}

const EnumNames::Enumerator* EnumNames::Find(std::string_view name) const {
    const auto found = std::ranges::find(all_, name, &Enumerator::name);
    return found == all_.end() ? nullptr : &*found;
}

}  // namespace Engine
