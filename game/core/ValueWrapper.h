#pragma once
#include <functional>

namespace game {

// A value read and written through two functions.
template <class T>
class ValueWrapper {
public:
    ValueWrapper(std::function<T()> get, std::function<void(T)> set) : _get(std::move(get)), _set(std::move(set)) {}
    T Value() const { return _get(); }
    void SetValue(T v) { _set(std::move(v)); }

private:
    std::function<T()> _get;
    std::function<void(T)> _set;
};

} // namespace game
