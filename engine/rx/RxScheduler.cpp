/*
 * Runs delayed and per-frame callbacks, and ends subscriptions whose owner has died, from one
 * static state built on first use. Tick takes the due timers out of the list and runs them before
 * the frame callbacks; Sweep handles dead owners. Callbacks may call back into the scheduler, so
 * work is moved to locals or walked by index while outside code runs.
 */
#include "engine/rx/RxScheduler.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Time.h"
#include "engine/rx/Subscription.h"

namespace engine {

namespace {

struct Timer {
    RxScheduler::Id id;
    double due;
    bool unscaled;
    std::function<void()> fn;
};
struct FrameCall {
    RxScheduler::Id id;
    std::shared_ptr<std::function<void()>> fn;
    bool live;
};
struct Tracked {
    std::shared_ptr<detail::Life> life;
    Subscription sub;
};

struct SchedulerState {
    RxScheduler::Id next = 0;
    std::vector<Timer> timers;
    std::vector<FrameCall> frames;
    std::vector<Tracked> tracked;
    // Non-zero while Tick runs. Cancel then only marks frame callbacks, because erasing them would
    // shift the indices Tick is walking.
    int ticking = 0;
};

SchedulerState& S() {
    static SchedulerState s;
    return s;
}

double Now(bool unscaled) { return unscaled ? Time::UnscaledTime() : Time::TimeSinceStart(); }

} // namespace

RxScheduler::Id RxScheduler::After(double seconds, std::function<void()> fn, bool unscaled) {
    // Timers and frame callbacks draw ids from the same counter, so Cancel can look for an id in
    // both lists.
    Id id = ++S().next;
    // A negative delay counts as zero: at time 10, After(2) is due at 12 and After(-1) at 10.
    S().timers.push_back({id, Now(unscaled) + std::max(0.0, seconds), unscaled, std::move(fn)});
    return id;
}

RxScheduler::Id RxScheduler::EveryFrame(std::function<void()> fn) {
    Id id = ++S().next;
    S().frames.push_back({id, std::make_shared<std::function<void()>>(std::move(fn)), true});
    return id;
}

void RxScheduler::Cancel(Id id) {
    auto& s = S();
    std::erase_if(s.timers, [id](const Timer& t) { return t.id == id; });
    for (auto& f : s.frames)
        if (f.id == id) f.live = false;
    if (!s.ticking) std::erase_if(s.frames, [](const FrameCall& f) { return !f.live; });
}

void RxScheduler::Track(const Object& owner, const Subscription& sub) {
    S().tracked.push_back({owner.LifeToken(), sub});
}

void RxScheduler::Tick() {
    auto& s = S();
    ++s.ticking;
    // Timers that are due, earliest first.
    std::vector<Timer> due;
    // Due timers leave the list before their callbacks run, so a callback can add timers without
    // upsetting this loop. One it adds waits for the next Tick, even with no delay.
    for (auto it = s.timers.begin(); it != s.timers.end();) {
        if (it->due <= Now(it->unscaled)) {
            due.push_back(std::move(*it));
            it = s.timers.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (auto& t : due) {
        try {
            t.fn();
        } catch (const std::exception& e) {
            PlatformLog::Write(LogLevel::Error, std::string("Stream timer failed: ") + e.what());
        }
    }
    const size_t n = s.frames.size();
    // Callbacks added by this loop land past n and wait. The size check ends the loop if a
    // callback calls Clear.
    for (size_t i = 0; i < n && i < s.frames.size(); ++i) {
        if (!s.frames[i].live) continue;
        // The copied pointer keeps the function alive while it runs, even if Clear destroys its
        // entry.
        auto fn = s.frames[i].fn;
        try {
            (*fn)();
        } catch (const std::exception& e) {
            PlatformLog::Write(LogLevel::Error, std::string("Frame stream failed: ") + e.what());
        }
    }
    --s.ticking;
    std::erase_if(s.frames, [](const FrameCall& f) { return !f.live; });
}

void RxScheduler::Sweep() {
    auto& s = S();
    std::vector<Subscription> dead;
    std::erase_if(s.tracked, [&](const Tracked& t) {
        // Tests the flag itself, not IsDisposed, which is also true once an owner is dead and
        // would drop the entry without running its cleanups.
        if (t.sub.StatePtr() && t.sub.StatePtr()->disposed) return true;
        if (t.life->alive) return false;
        dead.push_back(t.sub);
        return true;
    });
    // Disposed after the erase is done, since a cleanup may call Track and change the list.
    for (auto& d : dead) d.Dispose();
}

void RxScheduler::Clear() {
    auto& s = S();
    auto tracked = std::move(s.tracked);
    s.tracked.clear();
    s.timers.clear();
    s.frames.clear();
    for (auto& t : tracked) t.sub.Dispose();
}

size_t RxScheduler::PendingCount() {
    auto& s = S();
    size_t n = s.timers.size() + s.tracked.size();
    for (auto& f : s.frames) n += f.live;
    return n;
}

void RxScheduler::ReportUnhandled(std::exception_ptr e) {
    try {
        // Rethrowing gives access to the message; a null pointer logs nothing.
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        PlatformLog::Write(LogLevel::Error, std::string("Unhandled stream error: ") + ex.what());
    } catch (...) {
        PlatformLog::Write(LogLevel::Error, "Unhandled stream error");
    }
}

} // namespace engine
