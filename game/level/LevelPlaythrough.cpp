/*
 * Passes a play-through request to whichever runner is registered and turns the results of two
 * runs into a list of problems. Judge works only on the results it is given and starts no run
 * itself.
 */
#include "game/level/LevelPlaythrough.h"

#include <cmath>

namespace game {
namespace {
// A local static is built on first use, so a registration made from another file's static
// initialiser finds it ready whatever the initialisation order.
LevelPlaythrough::Runner& Current() {
    static LevelPlaythrough::Runner runner;
    return runner;
}
} // namespace

void LevelPlaythrough::SetRunner(Runner runner) { Current() = std::move(runner); }
bool LevelPlaythrough::HasRunner() { return static_cast<bool>(Current()); }

PlaythroughResult LevelPlaythrough::Run(const std::string& sceneName, bool steer) {
    if (!Current()) {
        PlaythroughResult r;
        r.error = "no headless runner in this build";
        return r;
    }
    return Current()(sceneName, steer);
}

std::vector<std::string> LevelPlaythrough::Judge(const PlaythroughResult& steered, const PlaythroughResult& unsteered) {
    std::vector<std::string> problems;
    for (const auto* r : {&steered, &unsteered})
        if (!r->error.empty()) problems.push_back(std::string(r == &steered ? "steered" : "unsteered") + " run failed: " + r->error);
    // A run that could not be played has no meaningful score, so the checks below are left out.
    if (!problems.empty()) return problems;
    if (!steered.finished) problems.push_back("the bot never reached the finish");
    if (!steered.won || steered.score < WIN_THRESHOLD)
        problems.push_back("the bot did not win (score " + std::to_string(steered.score) + ", " +
                           std::to_string(WIN_THRESHOLD) + " needed)");
    // A steered score of 10 gives 6.67, rounded down to 6: an unsteered 6 passes and a 7 is
    // reported.
    const int allowed = static_cast<int>(std::floor(static_cast<float>(steered.score) * UNSTEERED_SHARE));
    if (unsteered.score > allowed)
        problems.push_back("a run without steering scores " + std::to_string(unsteered.score) + ", not clearly less than " +
                           std::to_string(steered.score));
    return problems;
}

} // namespace game
