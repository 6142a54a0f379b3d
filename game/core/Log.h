#pragma once
// The game's one logging facade. Every line begins with the local time as
// "H:M:S.ms" without zero-filling and the two counters, "9:5:3.42 0(0) ".
#include <functional>
#include <string>

#include "engine/core/PlatformLog.h"
#include "engine/core/StringFormat.h"

namespace game {

class Log {
public:
    using Hook = std::function<void(const std::string&)>;

    static inline int frame_count = 0;
    static inline int tick_count = 0;
    static inline Hook on_info, on_debug, on_error, on_warn, on_fatal;
    static inline std::function<std::string(const std::string&)> PreprocessRemoteLog;
    static constexpr const char* CLIENT_VERSION = "1";
    static constexpr const char* CLIENT_ERR_URL = "";

    template <class T> static void Info(const T& m) { Keep(engine::LogLevel::Info, on_info, Text(m)); }
    template <class T> static void Debug(const T& m) { Keep(engine::LogLevel::Info, on_debug, Text(m)); }
    template <class T> static void Warn(const T& m) { Keep(engine::LogLevel::Warning, on_warn, Text(m)); }
    template <class T> static void Error(const T& m) { Keep(engine::LogLevel::Error, on_error, Text(m)); }
    template <class T> static void InfoSafe(const T& m) { Pass(engine::LogLevel::Info, Text(m)); }
    template <class T> static void DebugSafe(const T& m) { Pass(engine::LogLevel::Info, Text(m)); }
    template <class T> static void WarnSafe(const T& m) { Pass(engine::LogLevel::Warning, Text(m)); }
    template <class T> static void ErrorSafe(const T& m) { Pass(engine::LogLevel::Error, Text(m)); }

    // The prefixed line (ending with a line feed) for a message.
    static std::string MakeMsg(const std::string& message);
    static std::string MakeMsgAndAddToHistory(const std::string& message);
    static std::string GetHistory();
    // Empties the history (tests only; the game never trims it).
    static void ClearHistory();

private:
    template <class T> static std::string Text(const T& m) { return engine::ToText(m); }
    static void Keep(engine::LogLevel level, const Hook& hook, const std::string& message);
    static void Pass(engine::LogLevel level, const std::string& message);
};

} // namespace game
