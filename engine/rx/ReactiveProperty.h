#pragma once
// An observable value: subscribers get the current value at once, then every
// change (setting an equal value is not a change unless forced). Copying a
// property copies its value, not its subscribers. Written in templates as
// its plain value.
#include <concepts>
#include <memory>

#include "engine/core/FieldCodec.h"
#include "engine/rx/Subject.h"

namespace engine {

template <class T>
class ReactiveProperty {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : _state(std::make_shared<State>()) { _state->value = std::move(initial); }
    ReactiveProperty(const ReactiveProperty& other) : ReactiveProperty(other.Value()) {}
    ReactiveProperty& operator=(const ReactiveProperty& other) {
        if (this != &other) SetValue(other.Value());
        return *this;
    }
    ReactiveProperty& operator=(const T& v) {
        SetValue(v);
        return *this;
    }

    const T& Value() const { return _state->value; }
    void SetValue(const T& v) {
        if constexpr (std::equality_comparable<T>) {
            if (_state->value == v) return;
        }
        SetValueAndForceNotify(v);
    }
    void SetValueAndForceNotify(const T& v) {
        _state->value = v;
        _state->changes.OnNext(_state->value);
    }
    bool HasObservers() const { return _state->changes.HasObservers(); }

    // The current value, then each change.
    Observable<T> AsObservable() const {
        auto st = _state;
        return Observable<T>([st](const Observer<T>& o) {
            Subscription changes = st->changes.AsObservable().Raw()(o);
            o.OnNext(st->value);
            return changes;
        });
    }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        return AsObservable().Subscribe(std::move(onNext), std::move(onCompleted));
    }
    operator Observable<T>() const { return AsObservable(); }

private:
    struct State {
        T value{};
        Subject<T> changes;
    };
    std::shared_ptr<State> _state;
};

template <class T>
struct FieldCodec<ReactiveProperty<T>> {
    static void Read(ReactiveProperty<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        T value{};
        FieldCodec<T>::Read(value, j, ctx);
        v.SetValue(value);
    }
    static void Remap(ReactiveProperty<T>&, CopyContext&) {}
};

} // namespace engine
