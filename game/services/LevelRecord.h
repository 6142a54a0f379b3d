#pragma once
// The level record of this build: each call becomes one line of the
// analytics file (see AnalyticsManager).
#include "game/services/ILevel.h"

namespace game::Quenvar {

class AnalyticsManager;

class LevelRecord final : public ILevel {
public:
    LevelRecord(AnalyticsManager& owner, int levelNumber) : _owner(owner), _level(levelNumber) {}
    int LevelNumber() const { return _level; }

    ILevel& ProgressionStart() override;
    ILevel& ProgressionComplete() override;
    ILevel& ProgressionFailed() override;
    // Seconds of real time since ProgressionStart (null before it).
    ILevel& PostTime() override;
    ILevel& Score(int score) override;
    ILevel& Progression(int percentage) override;
    ILevel& EarnMoney(int earnedValue, int totalValue) override;
    ILevel& Reset() override;
    ILevel& Skip() override;
    ILevel& CustomEvent(const std::string& eventName) override;
    ILevel& CustomEvent(const std::string& eventName, float eventValue) override;

private:
    AnalyticsManager& _owner;
    int _level;
    double _startedAt = -1.0;
};

} // namespace game::Quenvar
