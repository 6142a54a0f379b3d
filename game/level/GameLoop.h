#pragma once
// Drives the levels one after another. Made once from the template
// "Main/Game" and kept across scene changes; its session loads each level.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace game {

class DataGame;
class Session;

class GameLoop : public engine::Behaviour {
    ENGINE_TYPE(GameLoop)
public:
    static void Reflect(engine::Reflector&) {}

    engine::Event<> Launch;
    engine::Event<> Victory;
    engine::Event<> Lose;
    engine::Event<> Skip;

    game::Session* Session() const { return _session.Get(); }

    void Init();
    game::Session* CreateSession();
    void CreateLevel(uint32_t levelIndex);
    void RestartLevel();
    void LaunchLevel();
    void SkipLevel() { Skip.Invoke(); }

    ~GameLoop() override;

    // Lowest and highest N of the "Level N" scenes in the resources store;
    // nothing when there are none.
    static std::optional<std::pair<int, int>> ShippedLevelRange();
    static bool IsShippedLevel(int level);

private:
    void OnVictory();
    void OnLose();
    // A level that cannot be loaded is skipped: the progress moves on to the
    // next level of the sequence and that one is loaded. When none loads, the
    // progress goes back to where the skipping began and the main window is
    // shown without a level (the game's data is damaged).
    void OnLevelUnavailable(int levelIndex);
    // Skips allowed in a row before giving up: one for each configured level.
    static int SkipLimit();

    engine::Ref<game::Session> _session;
    int _skipsInARow = 0;
    // The progress as it was before the first skip of a row.
    std::unique_ptr<DataGame> _beforeSkips;
};

} // namespace game
