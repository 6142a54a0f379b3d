/*
 * Gathers static functions in one class that keeps nothing between calls. Templates and one-line
 * forwards are defined here, because a template's body must be visible where it is used; longer
 * work is in the source file. Required objects are checked through Error, which throws.
 */
#pragma once
// Scene-object, value, stream and time operations shared across the game.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "game/core/Error.h"

namespace game {

class Extensions {
public:
    using Clock = std::chrono::system_clock;

    static void Show(engine::GameObject& obj) { obj.SetActive(true); }
    static void Hide(engine::GameObject& obj) { obj.SetActive(false); }
    static void SetParent(engine::GameObject& obj, engine::Transform* parent, bool worldPosStays) {
        obj.GetTransform().SetParent(parent, worldPosStays);
    }
    // Looks before it adds, so repeated calls return the component found instead of adding
    // another.
    template <class T> static T* GetOrCreate(engine::GameObject& obj) {
        if (T* t = obj.GetComponent<T>()) return t;
        return obj.AddComponent<T>();
    }
    // Depth first in child order, the node itself before its children.
    static engine::Transform* FindRecursive(engine::Transform& current, const std::string& name);
    static void SetLayerRecursive(engine::GameObject& obj, int layer, int except_layer);
    static engine::Transform& GetChild(engine::Transform& obj, const std::string& name);
    // Does no lookup itself: the caller passes the result of one, and `obj` only supplies the path
    // for the message. The path and type name are built even when the check passes.
    template <class T> static T* VerifyComponent(engine::GameObject& obj, T* found) {
        Error::Verify(found != nullptr, "Object {0} must have component {1}\n", obj.Path(), TypeName<T>());
        return found;
    }
    static void SetPositionY(engine::Transform& target, float value);

    static engine::Vector3 ToXZ(const engine::Vector3& v) { return {v.x, 0.f, v.z}; }
    // The text with its UTF-16 units in reverse order.
    static std::string Reverse(const std::string& s);
    // Leaves the map as it is, unlike operator[]. V comes from default_val, so the found value is
    // converted to that type: with a default of 0, a stored 2.5f comes back as 2.
    template <class M, class K, class V> static V GetOr(const M& map, const K& key, const V& default_val) {
        auto it = map.find(key);
        return it == map.end() ? default_val : it->second;
    }
    static void SetData(engine::MemoryStream& ms, const uint8_t* b, int offset, int blen);
    static int64_t CopyToEx(engine::Stream& src, engine::MemoryStream& dest);
    static bool IsStorageFullException(const engine::Exception& e);
    // Seconds from the Unix epoch (UTC) to `date`.
    static double ToStamp(Clock::time_point date);

private:
    template <class T> static std::string TypeName() {
        // The test must be `if constexpr`, so that a T without StaticType still compiles and falls
        // back to the typeid name, whose spelling depends on the compiler.
        if constexpr (requires { T::StaticType(); }) return T::StaticType().Name();
        else return typeid(T).name();
    }
};

} // namespace game
