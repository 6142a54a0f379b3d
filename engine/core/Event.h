#pragma once
// A multicast notification: handlers are called in subscription order with
// the event's arguments. A handler can be removed by the handle Add returned,
// or, when added as (owner, member function), by that same pair, so the
// common "remove, then add again" keeps exactly one subscription.
// Handlers added or removed while the event is raised take effect for the
// next raise (removed ones are not called any more in the current one).
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = uint64_t;

    Handle Add(Handler fn) { return Push(std::move(fn), nullptr, {}); }
    template <class O>
    Handle Add(O* owner, void (O::*member)(Args...)) {
        return Push([owner, member](Args... a) { (owner->*member)(a...); }, owner, KeyOf(member));
    }
    void Remove(Handle h) {
        for (auto& s : *_subs)
            if (s.id == h && s.live) {
                s.live = false;
                break;
            }
        Compact();
    }
    template <class O>
    void Remove(O* owner, void (O::*member)(Args...)) {
        auto key = KeyOf(member);
        for (auto& s : *_subs)
            if (s.live && s.owner == owner && s.key == key) {
                s.live = false;
                break;
            }
        Compact();
    }
    // Removes every handler added with this owner.
    void RemoveOwner(const void* owner) {
        for (auto& s : *_subs)
            if (s.owner == owner) s.live = false;
        Compact();
    }
    void Clear() {
        for (auto& s : *_subs) s.live = false;
        Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& s : *_subs) n += s.live;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) {
        auto subs = _subs; // keeps the list alive if a handler replaces the event
        ++_raising;
        size_t n = subs->size();
        for (size_t i = 0; i < n; ++i) {
            if (!(*subs)[i].live) continue;
            auto fn = (*subs)[i].fn;
            fn(args...);
        }
        --_raising;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class M>
    static Key KeyOf(M member) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &member, sizeof(M));
        return k;
    }
    struct Sub {
        Handle id;
        Handler fn;
        const void* owner;
        Key key;
        bool live;
    };
    Handle Push(Handler fn, const void* owner, Key key) {
        Handle id = ++_next;
        _subs->push_back({id, std::move(fn), owner, key, true});
        return id;
    }
    void Compact() {
        if (_raising) return;
        auto& v = *_subs;
        std::erase_if(v, [](const Sub& s) { return !s.live; });
    }

    std::shared_ptr<std::vector<Sub>> _subs = std::make_shared<std::vector<Sub>>();
    Handle _next = 0;
    int _raising = 0;
};

} // namespace engine
