#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Declares an enumeration whose enumerators can be printed and named in content:
///     NAMED_ENUM(GameMode, GHOST, NORMAL, HARD = 5)
/// Explicit values must be integer literals.
#define NAMED_ENUM(Type, ...)        \
    enum class Type { __VA_ARGS__ }; \
    ENGINE_ENUM_NAMES(inline, Type, #__VA_ARGS__)

/// The same inside a class.
#define NAMED_MEMBER_ENUM(Type, ...) \
    enum class Type { __VA_ARGS__ }; \
    ENGINE_ENUM_NAMES(friend, Type, #__VA_ARGS__)

#define ENGINE_ENUM_NAMES(specifier, Type, list)                              \
    [[maybe_unused]] specifier const ::Engine::EnumNames& NamesOfEnum(Type) { \
        static const ::Engine::EnumNames names(list);                         \
        return names;                                                         \
    }                                                                         \
    static_assert(true)

namespace Engine {

class EnumNames {
public:
    struct Enumerator {
        std::string name;
        int value;
    };

    explicit EnumNames(std::string_view declaration);

    const Enumerator* Find(int value) const;
    const Enumerator* Find(std::string_view name) const;
    const std::vector<Enumerator>& all() const { return all_; }

private:
    std::vector<Enumerator> all_;
};

template <class E>
concept NamedEnum = requires(E value) { NamesOfEnum(value); };

/// The enumerator's name; the number for a value that has none.
template <NamedEnum E>
std::string NameOf(E value) {
    const auto* found = NamesOfEnum(value).Find(static_cast<int>(value));
    return found ? found->name : std::to_string(static_cast<int>(value));
}

/// The enumerator with this name or number, if there is one.
template <NamedEnum E, class Key>
std::optional<E> FindEnumerator(const Key& nameOrNumber) {
    const auto* found = NamesOfEnum(E{}).Find(nameOrNumber);
    return found ? std::optional(static_cast<E>(found->value)) : std::nullopt;
}

template <NamedEnum E>
std::vector<E> AllEnumerators() {
    std::vector<E> values;
    for (const auto& enumerator : NamesOfEnum(E{}).all()) values.push_back(static_cast<E>(enumerator.value));
    return values;
}

}  // namespace Engine
