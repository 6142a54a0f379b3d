#pragma once
// What Subscribe returns: ends the subscription when disposed. Dropping the
// handle does not end it (it lives until disposed, until its stream ends, or
// until an owner it was tied to with AddTo is destroyed). Copies share one
// state; disposing twice is harmless. An empty handle counts as disposed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class CompositeSubscription;

class Subscription {
public:
    struct State {
        bool disposed = false;
        std::vector<std::function<void()>> cleanups;
        std::vector<std::shared_ptr<detail::Life>> owners;
        // Still delivering: not disposed and every owner alive.
        bool Live() const {
            if (disposed) return false;
            for (const auto& o : owners)
                if (!o->alive) return false;
            return true;
        }
    };

    Subscription() = default;
    explicit Subscription(std::shared_ptr<State> state) : _state(std::move(state)) {}
    // A live subscription whose disposal runs `onDispose` (which may be empty).
    static Subscription Create(std::function<void()> onDispose = {});

    void Dispose() const;
    bool IsDisposed() const { return !_state || !_state->Live(); }
    // Runs `cleanup` on disposal, or now if already disposed.
    void AddCleanup(std::function<void()> cleanup) const;
    // Ends the subscription when `owner` is destroyed; nothing reaches it after.
    const Subscription& AddTo(const Object& owner) const;
    const Subscription& AddTo(CompositeSubscription& group) const;

    const std::shared_ptr<State>& StatePtr() const { return _state; }

private:
    std::shared_ptr<State> _state;
};

} // namespace engine
