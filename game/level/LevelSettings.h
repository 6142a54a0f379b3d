#pragma once
// The shipped levels, their default order and the patterns of level types.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/autogen/ConfGameLevels.h"
#include "game/level/LevelData.h"

namespace game {

class LevelSettings {
public:
    using Predicate = std::function<bool(const LevelData&)>;

    explicit LevelSettings(std::shared_ptr<ConfGameLevels> config);

    const std::vector<uint32_t>& DefaultSequence() const { return _config->original; }
    const std::vector<EnumLevelType>& DefaultPattern() const { return _config->originalPattern.sequence; }
    const std::vector<ConfLevelsPattern>& Patterns() const { return _config->customPatterns; }
    const std::vector<LevelData>& GetAll() const { return _levels; }
    int TutorialLenght() const { return _tutorialLenght; }
    bool HasTutorial() const { return _tutorialLenght > 0; }

    std::vector<LevelData> GetBy(const Predicate& conditional) const;
    std::vector<uint32_t> GetIDsBy(const Predicate& conditional) const;
    // One custom pattern's sequence, chosen with the shared random generator.
    const std::vector<EnumLevelType>& GetRandomPattern() const;

private:
    std::shared_ptr<ConfGameLevels> _config; // keeps the lists the views hand out
    std::vector<LevelData> _levels;
    int _tutorialLenght = 0;
};

} // namespace game
