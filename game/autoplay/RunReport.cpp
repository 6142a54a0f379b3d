/*
 * Turns the game loop's launch and end events into result lines and win counts. Update polls until
 * the loop exists and then subscribes; OnLaunch records the level and arms the run, and OnEnd
 * prints and disarms it, so a second end event before the next launch is ignored.
 */
#include <algorithm>

#include "game/autoplay/RunReport.h"

#include "engine/core/Application.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringFormat.h"
#include "game/core/G.h"
#include "game/economy/Save.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/level/GameLoop.h"
#include "game/level/Level.h"

namespace game {

ENGINE_COMPONENT(RunReport, engine::Behaviour)

std::string RunReport::Line(uint32_t level, bool won, uint32_t score, uint32_t coins) {
    return engine::Format("level={0} result={1} score={2} coins={3}", level, won ? "win" : "lose", score, coins);
}

void RunReport::Update() {
    if (_loop) return;
    G* g = G::Instance();
    if (!g || !g->Game()) return;
    _loop = engine::Ref<GameLoop>(g->Game());
    _loop->Launch.Add(this, &RunReport::OnLaunch);
    _victory = _loop->Victory.Add([this] { OnEnd(true); });
    _lose = _loop->Lose.Add([this] { OnEnd(false); });
}

void RunReport::OnDestroy() {
    if (GameLoop* loop = _loop.Get()) {
        loop->Launch.Remove(this, &RunReport::OnLaunch);
        loop->Victory.Remove(_victory);
        loop->Lose.Remove(_lose);
    }
}

void RunReport::OnLaunch() {
    // The level actually played: a start override may differ from the progress.
    _launchedLevel = Level::Current() ? Level::Current()->Number() : Save::Progress().LevelId();
    _running = true;
}

void RunReport::OnEnd(bool won) {
    if (!_running) return;
    _running = false;
    Level* level = Level::Current();
    // The clamp keeps a negative score from wrapping in the unsigned cast, where -5 would print as
    // 4294967291.
    uint32_t score = level && level->Character() ? static_cast<uint32_t>(std::max(0, level->Character()->CollectedProductsScore())) : 0;
    uint32_t coins = Save::Inventory().GetConsumableItemAmount(EnumConsumable::COIN);
    std::fprintf(_out, "%s\n", Line(_launchedLevel, won, score, coins).c_str());
    std::fflush(_out);
    ++_played;
    if (won) ++_wins;
    // The count is compared only after a line is written, so a limit of 0 still lets one level
    // finish.
    if (_levelsToPlay >= 0 && _played >= _levelsToPlay) engine::Application::Quit();
}

} // namespace game
