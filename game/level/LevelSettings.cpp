/*
 * Copies the configured levels into a list that can be searched by predicate, and holds on to the
 * configuration for the sequences it returns by reference. Construction fails on a null
 * configuration or on a default order that contains a tutorial level.
 */
#include "game/level/LevelSettings.h"

#include "engine/core/Exceptions.h"
#include "game/core/ArrayExtensions.h"
#include "game/core/Log.h"

namespace game {

LevelSettings::LevelSettings(std::shared_ptr<ConfGameLevels> config) : _config(std::move(config)) {
    if (!_config) throw engine::ArgumentNullException("config");
    for (const ConfLevelData& c : _config->levels) _levels.emplace_back(c);
    // The search walks the level list, so it must come after the loop that fills it.
    auto tutorial = GetIDsBy([](const LevelData& l) { return l.Type == EnumLevelType::TUTORIAL; });
    _tutorialLenght = static_cast<int>(tutorial.size());
    if (ArrayExtensions::ContainsAnyOf(_config->original, tutorial))
        throw engine::InvalidOperationException("Default sequence has tutorial level.");
    Log::Debug(engine::Format("LevelSettings.Constructor: Uploaded successful {0}", _levels.size()));
}

// Matches are copies in configuration order, and no match gives an empty list. An empty predicate
// throws even when there are no levels to test.
std::vector<LevelData> LevelSettings::GetBy(const Predicate& conditional) const {
    if (!conditional) throw engine::ArgumentNullException("conditional");
    std::vector<LevelData> out;
    for (const LevelData& l : _levels)
        if (conditional(l)) out.push_back(l);
    return out;
}

std::vector<uint32_t> LevelSettings::GetIDsBy(const Predicate& conditional) const {
    if (!conditional) throw engine::ArgumentNullException("conditional");
    std::vector<uint32_t> out;
    for (const LevelData& l : _levels)
        if (conditional(l)) out.push_back(l.ID);
    return out;
}

// The reference points into the configuration, so it stays valid only while something keeps that
// object alive.
const std::vector<EnumLevelType>& LevelSettings::GetRandomPattern() const {
    return ArrayExtensions::RandomValue(_config->customPatterns).sequence;
}

} // namespace game
