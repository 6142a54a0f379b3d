/*
 * Builds lists of level IDs from the loaded settings: the default order, the same with the
 * tutorials in front, or one random level for each type in a pattern. The random picks draw on one
 * kept generator, seeded from the clock on first use unless Seed has set it. The settings must be
 * loaded first, or the level lookup throws.
 */
#include "game/level/SequenceBuilder.h"

#include <chrono>

#include "engine/core/Exceptions.h"
#include "game/level/GameSettings.h"

namespace game {

std::mt19937& SequenceBuilder::Random() {
    if (!_random) _random.emplace(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return *_random;
}

// Seeding again restarts the generator, so the same seed, settings and calls repeat the same
// picks.
void SequenceBuilder::Seed(uint32_t seed) { _random.emplace(seed); }

const std::vector<uint32_t>& SequenceBuilder::BuildDefault() { return GameSettings::Levels().DefaultSequence(); }

// No tutorial appears twice across the two parts, because LevelSettings rejects a default order
// that contains one.
std::vector<uint32_t> SequenceBuilder::BuildDefaultWithTutorial() {
    std::vector<uint32_t> list;
    list.reserve(50);
    auto tutorial = GameSettings::Levels().GetIDsBy([](const LevelData& l) { return l.Type == EnumLevelType::TUTORIAL; });
    list.insert(list.end(), tutorial.begin(), tutorial.end());
    const auto& def = GameSettings::Levels().DefaultSequence();
    list.insert(list.end(), def.begin(), def.end());
    return list;
}

// The pools are copies made for this call, so using them up leaves the settings untouched. With
// common levels 4 and 7 and boss level 9, the pattern common, common, boss gives 4, 7, 9 or 7, 4,
// 9.
std::vector<uint32_t> SequenceBuilder::BuildByPattern(const std::vector<EnumLevelType>& pattern) {
    const LevelSettings& s = GameSettings::Levels();
    auto of = [&](EnumLevelType t) { return s.GetBy([t](const LevelData& l) { return l.Type == t; }); };
    std::vector<LevelData> tutorial = of(EnumLevelType::TUTORIAL), common = of(EnumLevelType::COMMON),
                           boss = of(EnumLevelType::BOSS), reward = of(EnumLevelType::REWARD), pvp = of(EnumLevelType::PVP);
    std::vector<uint32_t> result;
    for (EnumLevelType type : pattern) {
        std::vector<LevelData>* pool = nullptr;
        switch (type) {
        case EnumLevelType::TUTORIAL: pool = &tutorial; break;
        case EnumLevelType::COMMON: pool = &common; break;
        case EnumLevelType::BOSS: pool = &boss; break;
        case EnumLevelType::REWARD: pool = &reward; break;
        case EnumLevelType::PVP: pool = &pvp; break;
        default: throw engine::ArgumentOutOfRangeException("levelType");
        }
        AddRandomLevelToShuffle(*pool, &result, type);
    }
    return result;
}

void SequenceBuilder::AddRandomLevelToShuffle(std::vector<LevelData>& original, std::vector<uint32_t>* shuffled,
                                              EnumLevelType levelType) {
    if (!shuffled) throw engine::ArgumentNullException("shuffled");
    std::vector<LevelData> fresh;
    std::vector<LevelData>* from = &original;
    if (original.empty()) {
        // This pick only: the caller's pool stays empty, so later picks of the type draw from all again.
        fresh = GameSettings::Levels().GetBy([levelType](const LevelData& l) { return l.Type == levelType; });
        from = &fresh;
    }
    // This check must stay ahead of the distribution: size() - 1 on an empty list would wrap to a
    // huge unsigned value.
    if (from->empty()) throw engine::ArgumentOutOfRangeException("index", "No level of the pattern's type.");
    // Both bounds are inclusive, so three levels give an index from 0 to 2.
    std::uniform_int_distribution<size_t> pick(0, from->size() - 1);
    size_t i = pick(Random());
    shuffled->push_back((*from)[i].ID);
    // Removing the pick from the caller's pool prevents a repeat until that pool runs out; when
    // the temporary list was used, the removal has no lasting effect.
    from->erase(from->begin() + static_cast<std::ptrdiff_t>(i));
}

} // namespace game
