#pragma once
// What the benchmark programs share: a clean world between runs, the CPU
// time of the calling thread, and the median and p99 of a run's samples.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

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

// Sets the counters median_us and p99_us from the samples (sorted in place).
inline void ReportMedianAndP99(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(q * static_cast<double>(micros.size())))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
}

} // namespace bench_support
