#pragma once
// A group of subscriptions ended together. Copies share the group. After
// Dispose, anything added is disposed at once; Clear ends the current ones
// and keeps the group usable.
#include <memory>
#include <vector>

#include "engine/rx/Subscription.h"

namespace engine {

class CompositeSubscription {
public:
    CompositeSubscription();
    void Add(const Subscription& s) const;
    void Dispose() const;
    void Clear() const;
    bool IsDisposed() const { return _state->disposed; }
    // Subscriptions in the group that are still live.
    size_t Count() const;
    // Disposes the whole group when `owner` is destroyed.
    const CompositeSubscription& AddTo(const Object& owner) const;

private:
    struct State {
        bool disposed = false;
        std::vector<Subscription> items;
    };
    std::shared_ptr<State> _state;
};

} // namespace engine
