/*
 * Runs coroutines as tasks kept in one shared list. Starting a task moves the coroutine frame into
 * it and resumes it at once; each suspension stores the waiting frame and its wait in the task,
 * and the tick resumes those whose wait is over. A task ends when its root coroutine is done or
 * when it is stopped, and finishing destroys the root frame. The running flag puts off that
 * destruction while the coroutine is executing.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
std::vector<std::shared_ptr<RoutineTask>>& Tasks() {
    static std::vector<std::shared_ptr<RoutineTask>> tasks;
    return tasks;
}
uint64_t g_nextTaskId = 1;

bool WaitOver(const RoutineTask& t) {
    if (Time::FrameCount() <= t.suspendFrame) return false;
    switch (t.wait.kind) {
    case RoutineWait::Kind::Frame: return true;
    case RoutineWait::Kind::GameSeconds: return Time::TimeSinceStart() >= t.deadline;
    case RoutineWait::Kind::RealSeconds: return Time::UnscaledTime() >= t.deadline;
    case RoutineWait::Kind::Until: return !t.wait.predicate || t.wait.predicate();
    }
    return true;
}
} // namespace

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineTask* t = h.promise().task;
    t->current = h;
    t->suspendFrame = Time::FrameCount();
    // The wait moves into the task because the awaiter can be a local, as in
    // RoutineHandle::await_suspend, and die before the next tick.
    t->wait = std::move(wait);
    // Started at game time 10.0, a 0.5-second wait gets deadline 10.5 and resumes on the first
    // later frame at or past it.
    if (t->wait.kind == RoutineWait::Kind::GameSeconds) t->deadline = Time::TimeSinceStart() + t->wait.seconds;
    if (t->wait.kind == RoutineWait::Kind::RealSeconds) t->deadline = Time::UnscaledTime() + t->wait.seconds;
}

void RoutineHandle::await_suspend(Routine::Handle h) {
    WaitAwaiter w{{RoutineWait::Kind::Until, 0.0, [task = _task] {
                       auto t = task.lock();
                       return !t || t->finished || t->stopped;
                   }}};
    w.await_suspend(h);
}

RoutineHandle Routines::Start(Routine routine) { return StartOwned(std::move(routine), nullptr); }

RoutineHandle Routines::StartOwned(Routine routine, Behaviour* owner) {
    if (!routine.Valid() || routine.Done()) return {};
    auto task = std::make_shared<RoutineTask>();
    task->id = g_nextTaskId++;
    task->root = routine.Release();
    task->root.promise().task = task.get();
    task->current = task->root;
    task->owner = Ref<Behaviour>(owner);
    task->hasOwner = owner != nullptr;
    Tasks().push_back(task);
    Resume(task);
    return RoutineHandle(task);
}

void Routines::Finish(RoutineTask& t) {
    if (t.finished) return;
    // Set before the frame is destroyed, so a destructor in it that stops this same task returns
    // early.
    t.finished = true;
    if (t.root) {
        if (t.root.done() && t.root.promise().error) {
            try {
                std::rethrow_exception(t.root.promise().error);
            } catch (const std::exception& e) {
                PlatformLog::Write(LogLevel::Error, std::string("Routine ended by an error: ") + e.what());
            } catch (...) {
                PlatformLog::Write(LogLevel::Error, "Routine ended by an unknown error");
            }
        }
        t.root.destroy();
        t.root = nullptr;
    }
}

void Routines::Resume(const std::shared_ptr<RoutineTask>& task) {
    RoutineTask& t = *task;
    if (t.finished) return;
    t.running = true;
    std::coroutine_handle<> h = t.current;
    t.current = nullptr;
    h.resume();
    t.running = false;
    if (t.stopped || t.root.done()) Finish(t);
}

void Routines::Stop(const RoutineHandle& handle) {
    auto t = handle.Task();
    if (!t || t->finished) return;
    t->stopped = true;
    // A running frame must not be destroyed, so a routine that stops itself is only flagged here
    // and Resume finishes it after it suspends.
    if (!t->running) Finish(*t);
}

void Routines::StopOwnedBy(const Behaviour& owner) {
    for (auto& t : Tasks())
        if (t->hasOwner && t->owner.Raw() == &owner && !t->finished) {
            t->stopped = true;
            if (!t->running) Finish(*t);
        }
}

void Routines::Tick() {
    auto& tasks = Tasks();
    // Tasks started during this tick lie past n and wait for the next one. The size is checked
    // again because a resumed routine may call StopAll and empty the list.
    size_t n = tasks.size();
    for (size_t i = 0; i < n && i < tasks.size(); ++i) {
        auto t = tasks[i];
        if (t->finished) continue;
        if (t->hasOwner && !t->owner) {
            t->stopped = true;
            Finish(*t);
            continue;
        }
        if (!t->current || !WaitOver(*t)) continue;
        Resume(t);
    }
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [](auto& t) { return t->finished; }), tasks.end());
}

void Routines::StopAll() {
    // The list is moved out first, so tasks started by destructors during the loop go into a fresh
    // one.
    auto tasks = std::move(Tasks());
    Tasks().clear();
    for (auto& t : tasks) {
        t->stopped = true;
        if (!t->running) Finish(*t);
    }
}

size_t Routines::RunningCount() {
    size_t n = 0;
    for (auto& t : Tasks()) n += !t->finished;
    return n;
}

} // namespace engine
