/*
 * Passes values pushed by the caller on to a list of observers. Subject is a thin handle on a
 * shared core, so its const methods change the core and not the handle. Unsubscribing marks an
 * entry dead, and Compact erases dead entries only when no Next is running. End is final: it
 * stores the error, if there is one, and lets go of the observers.
 */
#pragma once
// A stream raised by hand: OnNext hands a value to every observer in
// subscription order. After OnCompleted or OnError it stays ended, and late
// observers are told so at once. Observers added while a value is being
// handed out get the next one; removed ones get nothing more. Copies share
// one subject.
#include <memory>
#include <vector>

#include "engine/rx/Observable.h"

namespace engine {

namespace detail {

// Must be owned by a shared_ptr, as Subject arranges, because Add calls shared_from_this.
template <class T>
class SubjectCore : public std::enable_shared_from_this<SubjectCore<T>> {
public:
    Subscription Add(const Observer<T>& o) {
        if (_ended) {
            if (_error) o.OnError(_error);
            else o.OnCompleted();
            return Subscription();
        }
        uint64_t id = ++_next;
        _entries.push_back({id, std::make_shared<Observer<T>>(o), true});
        // The subscription holds the core weakly, so keeping one does not keep the core alive, and
        // disposing it after the core has gone does nothing.
        std::weak_ptr<SubjectCore> w = this->shared_from_this();
        return Subscription::Create([w, id] {
            if (auto s = w.lock()) s->Remove(id);
        });
    }
    void Next(const T& v) {
        if (_ended) return;
        ++_raising;
        const size_t n = _entries.size();
        for (size_t i = 0; i < n; ++i) {
            if (!_entries[i].live) continue;
            // The local pointer keeps the observer alive for the length of its own call.
            std::shared_ptr<Observer<T>> o = _entries[i].observer;
            o->OnNext(v);
        }
        --_raising;
        Compact();
    }
    void End(std::exception_ptr error) {
        if (_ended) return;
        // Set before anyone is told, so an observer that raises or ends the subject again is
        // ignored, and one that subscribes is answered at once.
        _ended = true;
        _error = error;
        auto entries = std::move(_entries);
        _entries.clear();
        for (auto& e : entries) {
            if (!e.live) continue;
            if (error) e.observer->OnError(error);
            else e.observer->OnCompleted();
        }
    }
    bool HasObservers() const {
        // A cancelled entry can stay listed while a value is being handed out, so only live ones
        // count.
        for (auto& e : _entries)
            if (e.live) return true;
        return false;
    }
    bool Ended() const { return _ended; }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Observer<T>> observer;
        bool live;
    };
    void Remove(uint64_t id) {
        for (auto& e : _entries)
            if (e.id == id) e.live = false;
        Compact();
    }
    void Compact() {
        if (_raising) return;
        std::erase_if(_entries, [](const Entry& e) { return !e.live; });
    }
    std::vector<Entry> _entries;
    uint64_t _next = 0;
    // A count and not a flag, because an observer may raise the subject again from OnNext; only
    // the outermost Next may compact.
    int _raising = 0;
    bool _ended = false;
    std::exception_ptr _error;
};

} // namespace detail

template <class T>
class Subject {
public:
    Subject() : _core(std::make_shared<detail::SubjectCore<T>>()) {}

    void OnNext(const T& v) const { _core->Next(v); }
    void OnCompleted() const { _core->End(nullptr); }
    void OnError(std::exception_ptr e) const { _core->End(e); }
    bool HasObservers() const { return _core->HasObservers(); }

    Observable<T> AsObservable() const {
        // The observable shares ownership of the core, so it still works after the Subject handles
        // are gone.
        auto core = _core;
        return Observable<T>([core](const Observer<T>& o) { return core->Add(o); });
    }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        return AsObservable().Subscribe(std::move(onNext), std::move(onCompleted));
    }
    operator Observable<T>() const { return AsObservable(); }

private:
    std::shared_ptr<detail::SubjectCore<T>> _core;
};

} // namespace engine
