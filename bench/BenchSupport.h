#pragma once
// What the benchmark programs share: a clean world between runs and the CPU
// time of the calling thread.
#include <ctime>

#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Subsystem.h"

namespace bench_support {

inline void ResetWorld() {
    engine::Routines::StopAll();
    for (engine::Subsystem* s : engine::Subsystems::All()) s->OnShutdown();
    engine::SceneManager::Reset();
    engine::World::Instance().Clear();
}

inline double ThreadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

} // namespace bench_support
