#pragma once
// What the bought upgrades change in a run. Each buff's value at the
// player's level is a multiplier: "Bigger Cart" (BUFF1) of the pile's visible
// places, "Quick Hands" (BUFF2) of the hands' reach for products, "Coupon
// Clipper" (BUFF3) of the coins paid for a won level. Without buff settings
// (tools, bare tests) every multiplier is 1.
#include <cstdint>

#include "game/autogen/EnumBuffType.h"

namespace game {

class RunBuffs {
public:
    // The value at the player's current level; 1 for an unknown buff.
    static float Multiplier(EnumBuffType type);
    // base x the "Bigger Cart" value, rounded down, never below 1 (for a
    // base of 1 or more) and never past the largest int32.
    static int32_t PileLimit(int32_t base);
    // base x the "Quick Hands" value.
    static float Reach(float base);
    // score x the "Coupon Clipper" value, rounded down and saturating.
    static uint32_t WinCoins(uint32_t score);

    // The rounding of the three above, for any multiplier.
    static int32_t ScaleCount(int32_t base, float multiplier);
    static uint32_t ScaleCoins(uint32_t amount, float multiplier);
};

} // namespace game
