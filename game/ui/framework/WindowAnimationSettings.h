/*
 * Holds one direction for opening and one for closing, both Top unless set otherwise, and turns
 * direction names in text into enum values.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"

namespace game {

// Which way a window's open and close animations move.
class WindowAnimationSettings : public engine::Behaviour {
    ENGINE_TYPE(WindowAnimationSettings)
public:
    enum class AnimationType { Top = 0, Bottom = 1, Left = 2, Right = 3 };
    static void Reflect(engine::Reflector& r);
    AnimationType OpenAnimation() const { return openAnimation; }
    AnimationType CloseAnimation() const { return closeAnimation; }
    AnimationType openAnimation = AnimationType::Top;
    AnimationType closeAnimation = AnimationType::Top;
};

} // namespace game

template <>
struct engine::EnumNames<game::WindowAnimationSettings::AnimationType> {
    // The match is exact and case-sensitive: "Left" gives Left, while "left" or "2" gives nullopt
    // and leaves the choice to the caller. A direction added to the enum needs its own line here
    // to be readable by name.
    static std::optional<game::WindowAnimationSettings::AnimationType> Parse(const std::string& s) {
        using A = game::WindowAnimationSettings::AnimationType;
        if (s == "Top") return A::Top;
        if (s == "Bottom") return A::Bottom;
        if (s == "Left") return A::Left;
        if (s == "Right") return A::Right;
        return std::nullopt;
    }
};
