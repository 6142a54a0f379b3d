#pragma once
// Builds the sequences of level numbers the player's progress walks through.
// Owns its generator (seeded from the clock on first use).
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "game/level/LevelData.h"

namespace game {

class SequenceBuilder {
public:
    // The settings' default sequence itself (read-only for callers).
    static const std::vector<uint32_t>& BuildDefault();
    static std::vector<uint32_t> BuildDefaultWithTutorial();
    static std::vector<uint32_t> BuildByPattern(const std::vector<EnumLevelType>& pattern);
    static void AddRandomLevelToShuffle(std::vector<LevelData>& original, std::vector<uint32_t>* shuffled,
                                        EnumLevelType levelType);
    // Makes the builder's draws repeatable (tests, headless runs).
    static void Seed(uint32_t seed);

private:
    static std::mt19937& Random();
    static inline std::optional<std::mt19937> _random;
};

} // namespace game
