#pragma once
// Plays a level scene headless from start to finish, for the level
// validator: once with the autoplay bot steering, once without any input.
// The game loop registers the runner (SetRunner), from a static initialiser
// of game code so that trolleon-tool, which links the game, has it too;
// without one, play-throughs are not available and the validator says so.
// The validator calls it once per scene and mode, with the resources store
// (Resources::Root) already pointing at the built resources; the runner
// brings the engine up headless itself, loads "scenes/<name>.scene.json",
// plays until the level reports its outcome (or a time limit), and leaves
// the engine shut down again.
#include <functional>
#include <string>
#include <vector>

namespace game {

struct PlaythroughResult {
    bool finished = false; // the runner reached the finish trigger
    bool won = false;
    int score = 0;         // products in the cart at the finish
    std::string error;     // why the run could not be played; empty if it was
};

class LevelPlaythrough {
public:
    static constexpr int WIN_THRESHOLD = 2;
    // A run without steering may keep at most this share of the steered score.
    static constexpr float UNSTEERED_SHARE = 2.f / 3.f;

    // (scene name such as "Level 4", steer) → how the run went.
    using Runner = std::function<PlaythroughResult(const std::string& sceneName, bool steer)>;

    static void SetRunner(Runner runner);
    static bool HasRunner();
    static PlaythroughResult Run(const std::string& sceneName, bool steer);

    // What is wrong with a level given a steered and an unsteered run; empty if fine.
    static std::vector<std::string> Judge(const PlaythroughResult& steered, const PlaythroughResult& unsteered);
};

} // namespace game
