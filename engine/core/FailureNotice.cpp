/*
 * Turns repeated write results into few log lines: Failed opens or extends a run of failures, and
 * Succeeded closes and resets it.
 */
#include "engine/core/FailureNotice.h"

namespace engine {

FailureNotice::FailureNotice(std::string what, Sink sink) : _what(std::move(what)), _sink(std::move(sink)) {}

void FailureNotice::Say(LogLevel level, const std::string& text) const {
    if (_sink) _sink(level, text);
    else PlatformLog::Write(level, text);
}

void FailureNotice::Failed(const std::string& path, const std::string& reason, const std::string& kind) {
    // Counted before the early return: three equal failures give _inARow 3 and _unlogged 2. A
    // change of kind does not restart this count.
    ++_inARow;
    const std::string& k = kind.empty() ? reason : kind;
    if (_failing && k == _kind) {
        // _reason is not updated here, so it keeps the text of the last logged failure.
        ++_unlogged;
        return;
    }
    _failing = true;
    _reason = reason;
    _kind = k;
    Say(LogLevel::Error, _what + " could not be written to " + path + ": " + reason +
                             " (further failures of the same kind are counted, not logged)");
}

void FailureNotice::Succeeded(const std::string& path) {
    if (!_failing) return;
    Say(LogLevel::Info, _what + " written to " + path + " again after " + std::to_string(_inARow) + " failed attempt" +
                            (_inARow == 1 ? "" : "s"));
    _failing = false;
    _reason.clear();
    _kind.clear();
    _inARow = 0;
}

} // namespace engine
