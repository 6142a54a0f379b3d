#pragma once
// Routines: multi-frame flows written as C++ coroutines.
//
//   engine::Routine Door::OpenLater() {
//       co_await engine::WaitForSeconds(0.5f);   // game time
//       co_await Swing();                        // another routine, run to its end
//       co_await engine::NextFrame();
//   }
//   StartRoutine(OpenLater());                   // on a Behaviour
//
// A started routine runs at once up to its first wait, then resumes once per
// frame (after Update) when what it waits for has happened; it never resumes
// in the frame it started waiting. A stopped routine never resumes. An
// exception ends the routine it escapes from (and any routine awaiting it that
// does not catch it) and is logged; the frame goes on.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
struct RoutineTask;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
        RoutineTask* task = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = o._h;
            o._h = nullptr;
        }
        return *this;
    }
    ~Routine() {
        if (_h) _h.destroy();
    }
    bool Valid() const { return static_cast<bool>(_h); }
    bool Done() const { return !_h || _h.done(); }
    Handle Release() {
        Handle h = _h;
        _h = nullptr;
        return h;
    }

    // Awaiting a routine runs it now, as a step of the awaiting routine.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) {
        _h.promise().continuation = parent;
        _h.promise().task = parent.promise().task;
        return _h;
    }
    void await_resume() {
        if (_h && _h.promise().error) std::rethrow_exception(_h.promise().error);
    }

private:
    Handle _h;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Frame, GameSeconds, RealSeconds, Until };
    Kind kind = Kind::Frame;
    double seconds = 0.0;
    std::function<bool()> predicate;
};

struct RoutineTask {
    uint64_t id = 0;
    Routine::Handle root;
    std::coroutine_handle<> current; // the frame that is waiting
    RoutineWait wait;
    double deadline = 0.0;
    int suspendFrame = 0;
    Ref<Behaviour> owner;
    bool hasOwner = false;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

// Identifies a started routine; empty when the routine could not start.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : _task(std::move(t)) {}
    bool IsRunning() const {
        auto t = _task.lock();
        return t && !t->finished && !t->stopped;
    }
    explicit operator bool() const { return !_task.expired(); }
    std::shared_ptr<RoutineTask> Task() const { return _task.lock(); }
    bool operator==(const RoutineHandle& o) const { return Task() == o.Task(); }

    // Awaiting a handle waits until that routine has ended or was stopped.
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineTask> _task;
};

// Suspension points. All of them wait at least until the next frame.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
inline WaitAwaiter NextFrame() { return {{RoutineWait::Kind::Frame, 0.0, {}}}; }
inline WaitAwaiter WaitForSeconds(double seconds) { return {{RoutineWait::Kind::GameSeconds, seconds, {}}}; }
inline WaitAwaiter WaitForSecondsRealtime(double seconds) { return {{RoutineWait::Kind::RealSeconds, seconds, {}}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> pred) { return {{RoutineWait::Kind::Until, 0.0, std::move(pred)}}; }
inline WaitAwaiter WaitWhile(std::function<bool()> pred) {
    return {{RoutineWait::Kind::Until, 0.0, [p = std::move(pred)] { return !p(); }}};
}

class Routines {
public:
    // Starts an owner-less routine (it lives until it ends or is stopped).
    static RoutineHandle Start(Routine routine);
    static RoutineHandle StartOwned(Routine routine, Behaviour* owner);
    static void Stop(const RoutineHandle& handle);
    static void StopOwnedBy(const Behaviour& owner);
    // Resumes every routine whose wait is over; the loop calls it once per frame.
    static void Tick();
    static void StopAll();
    static size_t RunningCount();

private:
    static void Resume(const std::shared_ptr<RoutineTask>& task);
    static void Finish(RoutineTask& task);
};

} // namespace engine
