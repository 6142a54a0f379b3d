#pragma once
// Keeps the game's log from printing or piling up history across runs.
#include "engine/core/PlatformLog.h"
#include "game/core/Log.h"

struct FuzzQuiet {
    FuzzQuiet() {
        static const bool once = [] {
            engine::PlatformLog::SetSink([](engine::LogLevel, std::string_view) {});
            return true;
        }();
        (void)once;
    }
    ~FuzzQuiet() { game::Log::ClearHistory(); }
};
