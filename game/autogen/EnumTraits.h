#pragma once
// Names of the generated enumerations' values, for tools and messages.
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

struct EnumValue {
    const char* name;
    int32_t value;
};

template <class E>
struct EnumTraits;

// The name of a value; empty for a value outside the list.
template <class E>
std::string_view EnumName(E e) {
    for (const EnumValue& v : EnumTraits<E>::VALUES)
        if (v.value == static_cast<int32_t>(e)) return v.name;
    return {};
}

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const EnumValue& v : EnumTraits<E>::VALUES)
        if (name == v.name) return static_cast<E>(v.value);
    return std::nullopt;
}

} // namespace game
