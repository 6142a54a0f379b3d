/*
 * Turns each call on a level into one Write to the owning manager: the level number, the
 * operation's name and a JSON array of its arguments, empty when it has none. The start time is
 * the only state that changes: ProgressionStart sets it, PostTime reads it and Reset clears it.
 */
#include "game/services/LevelRecord.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/services/AnalyticsManager.h"

namespace game::Quenvar {

using nlohmann::json;

ILevel& LevelRecord::ProgressionStart() {
    // Starting again restarts the clock.
    _startedAt = engine::Time::RealtimeSinceStartup();
    _owner.Write(_level, "ProgressionStart", json::array());
    return *this;
}

ILevel& LevelRecord::ProgressionComplete() {
    // The clock is left running, so PostTime still gives a time after completion.
    _owner.Write(_level, "ProgressionComplete", json::array());
    return *this;
}

ILevel& LevelRecord::ProgressionFailed() {
    _owner.Write(_level, "ProgressionFailed", json::array());
    return *this;
}

ILevel& LevelRecord::PostTime() {
    // A negative start means not started and gives null. Otherwise the time is rounded to
    // milliseconds: 12.34567 s becomes 12345.67, rounds to 12346 and is written as 12.346.
    json seconds = _startedAt < 0 ? json(nullptr) : json(std::round((engine::Time::RealtimeSinceStartup() - _startedAt) * 1000.0) / 1000.0);
    _owner.Write(_level, "PostTime", json::array({seconds}));
    return *this;
}

ILevel& LevelRecord::Score(int score) {
    _owner.Write(_level, "Score", json::array({score}));
    return *this;
}

ILevel& LevelRecord::Progression(int percentage) {
    _owner.Write(_level, "Progression", json::array({percentage}));
    return *this;
}

ILevel& LevelRecord::EarnMoney(int earnedValue, int totalValue) {
    _owner.Write(_level, "EarnMoney", json::array({earnedValue, totalValue}));
    return *this;
}

ILevel& LevelRecord::Reset() {
    // Back to the not-started mark, so PostTime writes null until the next ProgressionStart.
    _startedAt = -1.0;
    _owner.Write(_level, "Reset", json::array());
    return *this;
}

ILevel& LevelRecord::Skip() {
    _owner.Write(_level, "Skip", json::array());
    return *this;
}

ILevel& LevelRecord::CustomEvent(const std::string& eventName) {
    _owner.Write(_level, "CustomEvent", json::array({eventName}));
    return *this;
}

ILevel& LevelRecord::CustomEvent(const std::string& eventName, float eventValue) {
    // JSON has no NaN or infinity; such a value is written as null.
    json value = std::isfinite(eventValue) ? json(eventValue) : json(nullptr);
    _owner.Write(_level, "CustomEvent", json::array({eventName, value}));
    return *this;
}

} // namespace game::Quenvar
