#pragma once
// How a buff presenter may sell its next level.
#include <optional>
#include <string>

#include "engine/core/FieldCodec.h"

namespace game {

// COINS: coins only; ADS: a rewarded video only; ALL: coins, or a video
// when the coins are short.
enum class EnumBuffBuying { COINS = 0, ADS = 1, ALL = 2 };

} // namespace game

template <> struct engine::EnumNames<game::EnumBuffBuying> {
    static std::optional<game::EnumBuffBuying> Parse(const std::string& s) {
        if (s == "COINS") return game::EnumBuffBuying::COINS;
        if (s == "ADS") return game::EnumBuffBuying::ADS;
        if (s == "ALL") return game::EnumBuffBuying::ALL;
        return std::nullopt;
    }
};
