#pragma once
// What the game knows when its own data (the configuration bundle, the
// templates of the main scene, every level scene) turns out to be unusable:
// the reason, kept for the rest of the run. The screen the player sees says
// only that the data is damaged; the reason goes to the log. A headless run
// that ended this way exits with status 5.
#include <string>

namespace game {

class DamagedData {
public:
    static constexpr int EXIT_STATUS = 5;

    // Logs the reason as an error; the first reason is the one kept.
    static void Report(const std::string& reason);
    static bool Reported() { return _reported; }
    static const std::string& Reason() { return _reason; }
    static void Reset();

private:
    static inline bool _reported = false;
    static inline std::string _reason;
};

} // namespace game
