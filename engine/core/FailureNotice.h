#pragma once
// Says a failing write once. The first failure of a target (a file the game
// keeps writing, such as the save or the preference store) is one error line
// naming the path and the reason; the same failure again is only counted;
// another reason is a new error line; the next success says, once, that
// writing works again and how many attempts failed in between.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/PlatformLog.h"

namespace engine {

class FailureNotice {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    // `what` names the target in the lines, e.g. "Preferences" or "Progress".
    // Without a sink the lines go to the platform log.
    explicit FailureNotice(std::string what, Sink sink = {});

    // `kind` tells failures apart (the same kind again is only counted); by
    // default the reason itself.
    void Failed(const std::string& path, const std::string& reason, const std::string& kind = {});
    void Succeeded(const std::string& path);

    bool IsFailing() const { return _failing; }
    // Failed attempts since the last success (the first one included).
    uint64_t FailuresInARow() const { return _inARow; }
    // Failures that were counted instead of logged, over the whole run.
    uint64_t Unlogged() const { return _unlogged; }
    const std::string& Reason() const { return _reason; }
    void SetSink(Sink sink) { _sink = std::move(sink); }

private:
    void Say(LogLevel level, const std::string& text) const;

    std::string _what;
    Sink _sink;
    bool _failing = false;
    std::string _reason;
    std::string _kind;
    uint64_t _inARow = 0;
    uint64_t _unlogged = 0;
};

} // namespace engine
