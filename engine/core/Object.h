#pragma once
// Base of everything the engine owns and the game refers to: scene objects,
// components and assets. An object has an id, a name and a life; `Ref<T>`
// refers to one weakly and reads as null once it has been destroyed.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

namespace detail {
struct Life {
    bool alive = true;
};
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return _id; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // True once Destroy has been called (the object still exists until the
    // end of the frame); Ref reads null only after the real destruction.
    bool IsDestroyPending() const { return _destroyPending; }
    bool IsAlive() const { return _life->alive; }

    const std::shared_ptr<detail::Life>& LifeToken() const { return _life; }

protected:
    void MarkDead() { _life->alive = false; }
    friend class World;

private:
    uint64_t _id;
    std::string _name;
    std::shared_ptr<detail::Life> _life;
    bool _destroyPending = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p) {
        if (p) _life = static_cast<const Object*>(p)->LifeToken();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return _life && _life->alive ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    // The pointer as it was set, alive or not (for identity, never dereferenced).
    const T* Raw() const { return _ptr; }
    void Reset() {
        _ptr = nullptr;
        _life.reset();
    }

private:
    T* _ptr = nullptr;
    std::shared_ptr<detail::Life> _life;
};

template <class A, class B>
bool operator==(const Ref<A>& a, const Ref<B>& b) {
    return a.Get() == b.Get();
}
template <class A, class B>
bool operator==(const Ref<A>& a, const B* b) {
    return a.Get() == b;
}
template <class A>
bool operator==(const Ref<A>& a, std::nullptr_t) {
    return a.Get() == nullptr;
}

} // namespace engine
