#pragma once
// The publisher SDK's level analytics. One record per level number for the
// whole run. In this build the records write every call as one JSON line to
// "analytics.jsonl" in the persistent-data directory, so a tester sees what
// the publisher would receive:
//   {"time":"2026-12-23T09:05:03.042Z","level":3,"operation":"EarnMoney","args":[30,120]}
// A failed write is logged once and never reaches the game.
//
// While the game runs, the lines of a frame are held and written at its end,
// after the frame's save (G), so the file never reports a level outcome that
// a kill right after it could still take from the player.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/services/ILevel.h"

namespace game::Quenvar {

class LevelRecord;

class AnalyticsManager {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    AnalyticsManager();
    ~AnalyticsManager();
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    ILevel& GetLevel(int levelNumber);

    // The file the lines go to (in the data directory of the moment).
    static std::string FilePath();
    void Write(int levelNumber, const char* operation, nlohmann::json args);

    // While on, lines wait for Flush instead of being written at once.
    static void SetDeferred(bool on) { _deferred = on; }
    static bool IsDeferred() { return _deferred; }
    // Writes the lines held so far, in order, in one append.
    void Flush();

private:
    std::map<int, std::unique_ptr<LevelRecord>> _levels;
    bool _warned = false;
    std::string _held;
    static inline bool _deferred = false;
};

} // namespace game::Quenvar
