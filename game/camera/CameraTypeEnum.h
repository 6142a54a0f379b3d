/*
 * Defines the camera phases and maps them to text and back. The spellings in CameraTypeName and
 * Parse have to agree, so a new phase needs a line in both.
 */
#pragma once
// The phases of a level the camera rig has a view for.
#include <optional>
#include <string>

#include "engine/core/FieldCodec.h"

namespace game {

enum class CameraTypeEnum { START = 0, PLAY = 1, FINISH = 2 };

inline const char* CameraTypeName(CameraTypeEnum type) {
    switch (type) {
    case CameraTypeEnum::START: return "START";
    case CameraTypeEnum::PLAY: return "PLAY";
    case CameraTypeEnum::FINISH: return "FINISH";
    }
    return "UNKNOWN";
}

} // namespace game

template <> struct engine::EnumNames<game::CameraTypeEnum> {
    // The match is exact and case-sensitive: "PLAY" is accepted, "play" gives nothing.
    static std::optional<game::CameraTypeEnum> Parse(const std::string& s) {
        if (s == "START") return game::CameraTypeEnum::START;
        if (s == "PLAY") return game::CameraTypeEnum::PLAY;
        if (s == "FINISH") return game::CameraTypeEnum::FINISH;
        return std::nullopt;
    }
};
