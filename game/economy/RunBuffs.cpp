/*
 * Looks up a buff's multiplier at the player's saved level and applies it to the pile limit, the
 * reach or the win coins. The two integer results share the same steps: multiply as double, round
 * down, then bound the result before casting.
 */
#include "game/economy/RunBuffs.h"

#include <cmath>
#include <limits>

#include "game/economy/Save.h"
#include "game/level/GameSettings.h"

namespace game {

float RunBuffs::Multiplier(EnumBuffType type) {
    if (!GameSettings::IsLoaded()) return 1.f;
    const Buff* buff = GameSettings::Buffs().TryGet(type);
    if (!buff || buff->MaxLevel() == 0) return 1.f;
    const float v = buff->GetValue(Save::Buffs().GetLevel(type));
    // A broken table (NaN, negative) never takes the run apart.
    return std::isfinite(v) && v > 0.f ? v : 1.f;
}

int32_t RunBuffs::ScaleCount(int32_t base, float multiplier) {
    if (base <= 0) return base;
    // A double holds every 32-bit integer exactly, which a float does not; 10 x 1.25 gives 12.5
    // and then 12.
    const double scaled = std::floor(static_cast<double>(base) * static_cast<double>(multiplier));
    // Written as a negation so that NaN, which fails every comparison, also ends here and never
    // reaches the cast.
    if (!(scaled >= 1.0)) return 1;
    if (scaled >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(scaled);
}

uint32_t RunBuffs::ScaleCoins(uint32_t amount, float multiplier) {
    const double scaled = std::floor(static_cast<double>(amount) * static_cast<double>(multiplier));
    // Unlike a count, coins may drop to nothing: 1 x 0.5 gives 0.
    if (!(scaled > 0.0)) return 0;
    if (scaled >= static_cast<double>(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(scaled);
}

int32_t RunBuffs::PileLimit(int32_t base) { return ScaleCount(base, Multiplier(EnumBuffType::BUFF1)); }

float RunBuffs::Reach(float base) { return base * Multiplier(EnumBuffType::BUFF2); }

uint32_t RunBuffs::WinCoins(uint32_t score) { return ScaleCoins(score, Multiplier(EnumBuffType::BUFF3)); }

} // namespace game
