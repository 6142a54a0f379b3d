/*
 * Turns analytics calls into JSON lines and appends them to a file. Each level's record gets a
 * reference to this manager, and Write adds each line to _held, which Flush empties in one append.
 * With deferral off Write flushes at once; otherwise the owner must call Flush, and the destructor
 * writes what is left.
 */
#include "game/services/AnalyticsManager.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/PlatformLog.h"
#include "game/services/LevelRecord.h"

namespace game::Quenvar {
namespace {
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[48];
    // Padding keeps the fraction three digits wide: 42 ms gives ".042".
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms));
    return out;
}
} // namespace

AnalyticsManager::AnalyticsManager() = default;
AnalyticsManager::~AnalyticsManager() { Flush(); }

ILevel& AnalyticsManager::GetLevel(int levelNumber) {
    auto& slot = _levels[levelNumber];
    // Created on first request and never replaced, so the returned reference lasts as long as the
    // manager.
    if (!slot) slot = std::make_unique<LevelRecord>(*this, levelNumber);
    return *slot;
}

std::string AnalyticsManager::FilePath() { return engine::Application::PersistentDataPath() + "/" + FILE_NAME; }

void AnalyticsManager::Write(int levelNumber, const char* operation, nlohmann::json args) {
    nlohmann::ordered_json line;
    line["time"] = UtcNow();
    line["level"] = levelNumber;
    line["operation"] = operation;
    line["args"] = std::move(args);
    // Event names come from code, but keep the file valid UTF-8 whatever they hold.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text.push_back('\n');
    _held += text;
    if (!_deferred) Flush();
}

void AnalyticsManager::Flush() {
    if (_held.empty()) return;
    std::string text;
    // The buffer is emptied before writing: lines whose write fails are dropped, so failures don't
    // make it grow.
    text.swap(_held);
    const std::string path = FilePath();
    // One append per frame's lines: a crash loses at most that frame's.
    std::FILE* f = std::fopen(path.c_str(), "ab");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const int err = errno;
    if (f && std::fclose(f) != 0) ok = false;
    // One warning per manager, so a full disk doesn't flood the log.
    if (!ok && !_warned) {
        _warned = true;
        engine::PlatformLog::Write(engine::LogLevel::Warning,
                                   "Analytics: cannot write " + path + ": " + std::strerror(err));
    }
}

} // namespace game::Quenvar
