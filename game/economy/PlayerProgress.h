#pragma once
// Levels won, the level sequence and the position in it, and the level item
// reward's state. Phases over the completed count c with T tutorial levels
// and a default sequence of D: tutorial (c < T), just finished (c = T),
// default (T < c < D + T), then endless pattern sequences.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "game/economy/LevelReward.h"
#include "game/persistence/IPersistent.h"

namespace game {

class PlayerProgress final : public IPersistent {
public:
    int CompletedLevels() const { return static_cast<int>(_completed); }
    int PositionInSequence() const { return static_cast<int>(_positionInSequence); }
    uint32_t LevelId() const;
    bool TutorialIsOver() const;
    uint32_t GetPositionInSequence() const;
    bool SequenceMustBeDefault() const;
    void IncLevel();
    void Load(DataGame& data) override;
    void Save(DataGame& data) override;

    LevelReward& GetLevelReward();
    void SetLevelReward(const LevelReward& r) {
        _levelReward = r;
        MarkChanged();
    }
    const std::vector<uint32_t>& Sequence() const { return _sequence; }

    engine::Event<> TutorialComplete;

private:
    void RepairUnknownLevels();

    uint32_t _completed = 0;
    uint32_t _positionInSequence = 0;
    std::vector<uint32_t> _sequence;
    std::optional<LevelReward> _levelReward;
};

} // namespace game
