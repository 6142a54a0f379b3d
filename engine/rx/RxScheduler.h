#pragma once
// The clock of the observable streams: timers on game (or real) time and
// callbacks once per frame, run by the rx subsystem after the routines; and
// the watch that disposes subscriptions whose owner has been destroyed, run
// at the end of every frame. Work added while it runs waits for the next frame.
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

class Object;
class Subscription;

class RxScheduler {
public:
    using Id = uint64_t;
    // Runs `fn` in the first frame whose time reaches now + seconds.
    static Id After(double seconds, std::function<void()> fn, bool unscaled = false);
    // Runs `fn` once each frame, in the order they were added.
    static Id EveryFrame(std::function<void()> fn);
    static void Cancel(Id id);
    static void Track(const Object& owner, const Subscription& s);

    static void Tick();
    static void Sweep();
    static void Clear();
    static size_t PendingCount();

    // An error nobody handled: logged.
    static void ReportUnhandled(std::exception_ptr e);
};

} // namespace engine
