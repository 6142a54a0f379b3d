/*
 * Builds one timestamped line per message and sends it down one of two paths. Keep adds the line
 * to the history, writes it to the platform log and then calls the hook; Pass only writes it. The
 * history is a single string shared by the whole process, and it grows with each kept line until
 * ClearHistory.
 */
#include "game/core/Log.h"

#include <chrono>
#include <ctime>

namespace game {
namespace {
std::string& History() {
    // Built on first use, so logging from another file's static initialiser finds a ready string.
    static std::string history;
    return history;
}
} // namespace

std::string Log::MakeMsg(const std::string& message) {
    std::string text;
    text.reserve(64 + message.size());
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local {};
    localtime_r(&secs, &local);
    text += std::to_string(local.tm_hour);
    text += ':';
    text += std::to_string(local.tm_min);
    text += ':';
    text += std::to_string(local.tm_sec);
    text += '.';
    text += std::to_string(ms);
    text += ' ';
    text += std::to_string(frame_count);
    text += '(';
    text += std::to_string(tick_count);
    text += ") ";
    text += message;
    text += '\n';
    return text;
}

std::string Log::MakeMsgAndAddToHistory(const std::string& message) {
    std::string text = MakeMsg(message);
    History() += text;
    return text;
}

std::string Log::GetHistory() { return History(); }
void Log::ClearHistory() { History().clear(); }

void Log::Keep(engine::LogLevel level, const Hook& hook, const std::string& message) {
    std::string text = MakeMsgAndAddToHistory(message);
    engine::PlatformLog::Write(level, text);
    // An empty std::function throws when called, hence the test. By now the line is already in the
    // history.
    if (hook) hook(text);
}

void Log::Pass(engine::LogLevel level, const std::string& message) { engine::PlatformLog::Write(level, MakeMsg(message)); }

} // namespace game
