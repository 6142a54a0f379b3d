#pragma once
// Operations that clip events may call by name on the components of the
// animator's object. A component type lists each such operation once, in its
// .cpp:
//   ENGINE_ANIMATION_EVENT(Window, AnimationComplete)
// Subclasses inherit the registrations of their bases.
#include <functional>
#include <string>

namespace engine {

class Component;
class GameObject;
class TypeInfo;

class AnimationEvents {
public:
    using Handler = std::function<void(Component&)>;
    static bool Register(const TypeInfo& type, const std::string& name, Handler handler);
    template <class T>
    static bool Register(const char* name, void (T::*member)()) {
        return Register(T::StaticType(), name, [member](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) (t->*member)();
        });
    }
    // Calls `name` on every component of `go` whose type or a base registered
    // it, in component order; returns how many were called.
    static int Dispatch(GameObject& go, const std::string& name);
};

} // namespace engine

#define ENGINE_ANIMATION_EVENT(T, Method)                                                                       \
    namespace {                                                                                                 \
    [[maybe_unused]] const bool engine_animation_event_##T##_##Method =                                         \
        ::engine::AnimationEvents::Register<T>(#Method, &T::Method);                                            \
    }
