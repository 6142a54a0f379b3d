#pragma once
// Where content sits inside a rectangle: text alignment and layout groups'
// child alignment. Rows from the top, columns from the left.
#include <optional>
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// 0 left / top, 0.5 centre, 1 right / bottom.
inline float AnchorColumn(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
inline float AnchorRow(TextAnchor a) { return float(int(a) / 3) * 0.5f; }

template <> struct EnumNames<TextAnchor> {
    static std::optional<TextAnchor> Parse(const std::string& s) {
        static const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
        for (int i = 0; i < 9; ++i)
            if (s == names[i]) return TextAnchor(i);
        return std::nullopt;
    }
};

} // namespace engine
