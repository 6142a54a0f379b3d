#pragma once
// How one field type is read from its written form and fixed up after a copy.
// Written forms: numbers, booleans and texts as JSON scalars; vectors as
// [x, y, z]; rotations as Euler degrees [x, y, z] (or {"x","y","z","w"});
// colours as "#RRGGBB[AA]" or [r, g, b, a]; enumerations as their number or
// name; references as {"ref": "relative/path"} or {"asset": "resource/path"};
// lists as arrays; reflected structs as objects. Other modules add their own
// types by specialising FieldCodec (curves, for example).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Component;
class Asset;

// A data file that cannot be used: its path, the JSON pointer of the faulty
// value and what is wrong.
class DataError : public Exception {
public:
    using Exception::Exception;
};

class LoadContext {
public:
    explicit LoadContext(std::string file) : _file(std::move(file)) {}
    const std::string& File() const { return _file; }
    std::string Pointer() const;
    [[noreturn]] void Fail(const std::string& what) const;
    void Push(const std::string& key) { _pointer.push_back(key); }
    void Pop() { _pointer.pop_back(); }
    struct Scope {
        LoadContext& ctx;
        Scope(LoadContext& c, const std::string& key) : ctx(c) { c.Push(key); }
        ~Scope() { ctx.Pop(); }
    };
    // The object whose component is being read; references resolve from it.
    GameObject* Current() const { return _current; }
    void SetCurrent(GameObject* go) { _current = go; }
    // Work to do once the whole file's objects exist (reference resolution).
    void Defer(std::function<void()> fn) { _deferred.push_back(std::move(fn)); }
    void RunDeferred();
    // Resolves a relative path from `from`: "" or "." is `from`, ".." its
    // parent, "a/b" a descendant, a leading "/" starts at the file's root.
    GameObject* Resolve(GameObject* from, const std::string& path) const;
    void SetRoots(std::vector<GameObject*> roots) { _roots = std::move(roots); }

private:
    std::string _file;
    std::vector<std::string> _pointer;
    GameObject* _current = nullptr;
    std::vector<std::function<void()>> _deferred;
    std::vector<GameObject*> _roots;
};

class CopyContext {
public:
    void Map(const Object* from, Object* to) { _map[from] = to; }
    Object* Find(const Object* from) const {
        auto it = _map.find(from);
        return it == _map.end() ? nullptr : it->second;
    }

private:
    std::map<const Object*, Object*> _map;
};

// Enumerations may list their names for the written form.
template <class E>
struct EnumNames {
    static std::optional<E> Parse(const std::string&) { return std::nullopt; }
};

namespace detail {
const nlohmann::json& ExpectKind(const nlohmann::json& j, nlohmann::json::value_t kind, const char* what,
                                 LoadContext& ctx);
float ReadFloat(const nlohmann::json& j, LoadContext& ctx);
GameObject* ReadObjectRef(const nlohmann::json& j, LoadContext& ctx, bool& isAsset, std::string& path);
std::shared_ptr<Asset> LoadAssetOf(std::type_index type, const std::string& path, LoadContext& ctx);
GameObject* LoadTemplateOf(const std::string& path, LoadContext& ctx);
template <class T> concept Reflected = requires(class Reflector& r) { T::Reflect(r); };
} // namespace detail

template <class T, class = void>
struct FieldCodec {
    static void Read(T& v, const nlohmann::json& j, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            v = detail::ExpectKind(j, nlohmann::json::value_t::boolean, "a boolean", ctx).template get<bool>();
        } else if constexpr (std::is_floating_point_v<T>) {
            v = static_cast<T>(detail::ReadFloat(j, ctx));
        } else if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer() && !j.is_number_unsigned()) ctx.Fail("expected an integer");
            if constexpr (std::is_unsigned_v<T>) {
                if (j.is_number_integer() && j.template get<long long>() < 0) ctx.Fail("expected a non-negative integer");
            }
            v = j.template get<T>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            v = detail::ExpectKind(j, nlohmann::json::value_t::string, "a text", ctx).template get<std::string>();
        } else if constexpr (std::is_enum_v<T>) {
            if (j.is_string()) {
                auto e = EnumNames<T>::Parse(j.template get<std::string>());
                if (!e) ctx.Fail("unknown enumeration value \"" + j.template get<std::string>() + "\"");
                v = *e;
            } else if (j.is_number_integer()) {
                v = static_cast<T>(j.template get<long long>());
            } else {
                ctx.Fail("expected an enumeration name or number");
            }
        } else if constexpr (detail::Reflected<T> && !std::is_base_of_v<Component, T>) {
            if (!j.is_object()) ctx.Fail("expected an object");
            ReadStruct(v, j, ctx);
        } else {
            static_assert(sizeof(T) == 0, "no written form for this field type: specialise engine::FieldCodec");
        }
    }
    static void Remap(T& v, CopyContext& ctx) {
        if constexpr (detail::Reflected<T> && !std::is_base_of_v<Component, T> && !std::is_enum_v<T>) RemapStruct(v, ctx);
    }

private:
    static void ReadStruct(T& v, const nlohmann::json& j, LoadContext& ctx);
    static void RemapStruct(T& v, CopyContext& ctx);
};

template <int N>
struct VecCodec {
    template <class V>
    static void Read(V& v, const nlohmann::json& j, LoadContext& ctx) {
        static const char* names[] = {"x", "y", "z", "w"};
        if (j.is_array()) {
            if (j.size() != static_cast<size_t>(N)) ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
            for (int i = 0; i < N; ++i) {
                LoadContext::Scope s(ctx, std::to_string(i));
                v[i] = detail::ReadFloat(j[static_cast<size_t>(i)], ctx);
            }
        } else if (j.is_object()) {
            for (int i = 0; i < N; ++i) {
                if (!j.contains(names[i])) continue;
                LoadContext::Scope s(ctx, names[i]);
                v[i] = detail::ReadFloat(j[names[i]], ctx);
            }
        } else if (j.is_number() && N == 3) {
            v = V(detail::ReadFloat(j, ctx));
        } else {
            ctx.Fail("expected a vector");
        }
    }
};

template <> struct FieldCodec<Vector2> {
    static void Read(Vector2& v, const nlohmann::json& j, LoadContext& c) { VecCodec<2>::Read(v, j, c); }
    static void Remap(Vector2&, CopyContext&) {}
};
template <> struct FieldCodec<Vector3> {
    static void Read(Vector3& v, const nlohmann::json& j, LoadContext& c) { VecCodec<3>::Read(v, j, c); }
    static void Remap(Vector3&, CopyContext&) {}
};
template <> struct FieldCodec<Vector4> {
    static void Read(Vector4& v, const nlohmann::json& j, LoadContext& c) { VecCodec<4>::Read(v, j, c); }
    static void Remap(Vector4&, CopyContext&) {}
};
template <> struct FieldCodec<Quaternion> {
    static void Read(Quaternion& q, const nlohmann::json& j, LoadContext& c);
    static void Remap(Quaternion&, CopyContext&) {}
};
template <> struct FieldCodec<Color> {
    static void Read(Color& v, const nlohmann::json& j, LoadContext& c);
    static void Remap(Color&, CopyContext&) {}
};

template <class U> struct FieldCodec<std::vector<U>> {
    static void Read(std::vector<U>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope s(ctx, std::to_string(i));
            FieldCodec<U>::Read(v[i], j[i], ctx);
        }
    }
    static void Remap(std::vector<U>& v, CopyContext& ctx) {
        for (auto& e : v) FieldCodec<U>::Remap(e, ctx);
    }
};

// Scene-object references: {"ref": path} inside the same file, {"asset": path}
// for a template from the resources store. For a component type the reference
// is that component on the object found.
template <class T> struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx);
    static void Remap(Ref<T>& v, CopyContext& ctx) {
        if (!v.Raw()) return;
        if (Object* mapped = ctx.Find(v.Raw())) v = Ref<T>(dynamic_cast<T*>(mapped));
    }
};

// Assets from the resources store: {"asset": path} or the path as a text.
template <class T> struct FieldCodec<std::shared_ptr<T>> {
    static void Read(std::shared_ptr<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        std::string path;
        if (j.is_string()) path = j.template get<std::string>();
        else if (j.is_object() && j.contains("asset") && j["asset"].is_string()) path = j["asset"].template get<std::string>();
        else ctx.Fail("expected {\"asset\": \"resource/path\"}");
        v = std::dynamic_pointer_cast<T>(detail::LoadAssetOf(std::type_index(typeid(T)), path, ctx));
        if (!v) ctx.Fail("asset \"" + path + "\" is not of the expected kind");
    }
    static void Remap(std::shared_ptr<T>&, CopyContext&) {}
};

} // namespace engine
