/*
 * Ends subscriptions, singly or in groups, and runs their cleanups. Disposal empties the shared
 * state into a local before calling outside code, so a cleanup can come back to the same handle.
 * An owner's death makes the state's Live false at once, while the cleanups wait for
 * RxScheduler::Sweep.
 */
#include "engine/rx/Subscription.h"

#include "engine/rx/CompositeSubscription.h"
#include "engine/rx/RxScheduler.h"

namespace engine {

Subscription Subscription::Create(std::function<void()> onDispose) {
    auto s = std::make_shared<State>();
    if (onDispose) s->cleanups.push_back(std::move(onDispose));
    return Subscription(std::move(s));
}

void Subscription::Dispose() const {
    if (!_state || _state->disposed) return;
    // Marked first, so a cleanup that disposes again returns at once, and one that adds a cleanup
    // has it run immediately.
    _state->disposed = true;
    auto cleanups = std::move(_state->cleanups);
    _state->cleanups.clear();
    for (auto& c : cleanups)
        if (c) c();
}

void Subscription::AddCleanup(std::function<void()> cleanup) const {
    if (!cleanup) return;
    if (!_state || _state->disposed) {
        cleanup();
        return;
    }
    _state->cleanups.push_back(std::move(cleanup));
}

const Subscription& Subscription::AddTo(const Object& owner) const {
    if (!_state) return *this;
    _state->owners.push_back(owner.LifeToken());
    RxScheduler::Track(owner, *this);
    return *this;
}

const Subscription& Subscription::AddTo(CompositeSubscription& group) const {
    group.Add(*this);
    return *this;
}

CompositeSubscription::CompositeSubscription() : _state(std::make_shared<State>()) {}

void CompositeSubscription::Add(const Subscription& s) const {
    if (_state->disposed) {
        s.Dispose();
        return;
    }
    // Dropping ended items keeps a long-lived group from growing. An item whose owner has died is
    // still held by the scheduler, which runs its cleanups.
    std::erase_if(_state->items, [](const Subscription& x) { return x.IsDisposed(); });
    _state->items.push_back(s);
}

void CompositeSubscription::Dispose() const {
    _state->disposed = true;
    Clear();
}

// Ends the items but leaves the group usable, unlike Dispose, after which Add disposes whatever it
// is given.
void CompositeSubscription::Clear() const {
    auto items = std::move(_state->items);
    _state->items.clear();
    for (auto& s : items) s.Dispose();
}

size_t CompositeSubscription::Count() const {
    size_t n = 0;
    for (auto& s : _state->items) n += !s.IsDisposed();
    return n;
}

const CompositeSubscription& CompositeSubscription::AddTo(const Object& owner) const {
    // The scheduler's copy keeps this temporary subscription alive until the owner dies.
    Subscription::Create([group = *this] { group.Dispose(); }).AddTo(owner);
    return *this;
}

} // namespace engine
