#pragma once
// Text helpers: any value to text, and numbered placeholders ("{0}", "{1}")
// filled from arguments, the form the game's message texts are written in.
#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

template <class T>
concept Streamable = requires(std::ostream& os, const T& v) { os << v; };

template <class T>
std::string ToText(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        if constexpr (std::is_pointer_v<T>) {
            if (value == nullptr) return {};
        }
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return {};
    } else if constexpr (std::is_floating_point_v<T>) {
        std::ostringstream os;
        os.precision(std::is_same_v<T, float> ? 7 : 15);
        os << value;
        return os.str();
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (Streamable<T>) {
        std::ostringstream os;
        os << value;
        return os.str();
    } else {
        static_assert(Streamable<T>, "no text form for this type");
        return {};
    }
}

// Replaces "{N}" with args[N]; "{{" and "}}" stand for single braces. A
// placeholder whose number has no argument is a FormatException.
std::string FormatIndexed(std::string_view fmt, const std::vector<std::string>& args);

template <class... Args>
std::string Format(std::string_view fmt, const Args&... args) {
    return FormatIndexed(fmt, std::vector<std::string>{ToText(args)...});
}

} // namespace engine
