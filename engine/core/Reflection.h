#pragma once
// Reflection: each component type registers its name, its base and its
// serialised fields once. The same field list builds objects from scene and
// template files, copies templates (Instantiate) and serves AddComponent by name.
//
//   class Mover : public engine::Behaviour {
//       ENGINE_TYPE(Mover)
//   public:
//       static void Reflect(engine::Reflector& r) { r.Field("_speed", &Mover::_speed); }
//   };
//   ENGINE_COMPONENT(Mover, engine::Behaviour)   // in the .cpp
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/UpdateHooks.h"

namespace engine {

class Component;

struct FieldInfo {
    std::string name;
    std::function<void(void* obj, const nlohmann::json& value, LoadContext& ctx)> read;
    std::function<void(void* dst, const void* src, CopyContext& ctx)> copy;
};

class TypeInfo {
public:
    const std::string& Name() const { return _name; }
    const TypeInfo* Base() const { return _base; }
    bool IsA(const TypeInfo& other) const;
    bool CanCreate() const { return static_cast<bool>(_create); }
    // The per-frame hooks of exactly this type (see ENGINE_TYPE); a component
    // whose class has no type entry of its own is given all of them.
    UpdateHooks HooksFor(const Component& c) const;
    std::unique_ptr<Component> Create() const;
    // Own fields first, then the base's, so a subclass may shadow.
    const FieldInfo* FindField(const std::string& name) const;
    const std::vector<FieldInfo>& OwnFields() const { return _fields; }
    // Casts a component of this type (or a subclass) to the address its own
    // fields are reflected against.
    void* Self(Component* c) const { return _toSelf(c); }
    // Copies every reflected field of the whole chain from src to dst.
    void CopyFields(Component& dst, const Component& src, CopyContext& ctx) const;

private:
    friend class TypeRegistry;
    friend class Reflector;
    std::string _name;
    const TypeInfo* _base = nullptr;
    std::function<std::unique_ptr<Component>()> _create;
    std::function<void*(Component*)> _toSelf;
    std::vector<FieldInfo> _fields;
    const std::type_info* _typeId = nullptr;
    UpdateHooks _hooks = kAllUpdateHooks;
};

class Reflector {
public:
    explicit Reflector(TypeInfo& type) : _type(type) {}
    // Reflected plain structs (fields of components) keep their own field list.
    template <class S>
    static const TypeInfo& StructInfo() {
        static TypeInfo info = [] {
            TypeInfo t;
            Reflector r(t);
            S::Reflect(r);
            return t;
        }();
        return info;
    }
    template <class C, class F>
    Reflector& Field(const char* name, F C::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](void* obj, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<F>::Read(static_cast<C*>(obj)->*member, j, ctx);
        };
        f.copy = [member](void* dst, const void* src, CopyContext& ctx) {
            auto& d = static_cast<C*>(dst)->*member;
            d = static_cast<const C*>(src)->*member;
            FieldCodec<F>::Remap(d, ctx);
        };
        _type._fields.push_back(std::move(f));
        return *this;
    }

private:
    TypeInfo& _type;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();
    // Registers T under `name` with base `baseName` ("" for the root).
    template <class T>
    const TypeInfo& Register(const char* name, const TypeInfo* base, bool creatable) {
        TypeInfo& t = Add(name, base, std::type_index(typeid(T)));
        if constexpr (std::is_default_constructible_v<T>) {
            if (creatable) t._create = [] { return std::unique_ptr<Component>(new T()); };
        }
        t._toSelf = [](Component* c) -> void* { return static_cast<T*>(c); };
        t._typeId = &typeid(T);
        if constexpr (requires { T::EngineUpdateHooks(); }) t._hooks = T::EngineUpdateHooks();
        else t._hooks = std::is_same_v<T, Component> ? UpdateHooks{0} : kAllUpdateHooks;
        Reflector r(t);
        T::Reflect(r);
        return t;
    }
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;

private:
    TypeInfo& Add(const char* name, const TypeInfo* base, std::type_index type);
    std::map<std::string, std::unique_ptr<TypeInfo>> _byName;
    std::map<std::type_index, TypeInfo*> _byType;
};

} // namespace engine

// In one source file: registers T (creatable from data) with its base.
#define ENGINE_COMPONENT(T, Base)                                                                               \
    const ::engine::TypeInfo& T::StaticType() {                                                                 \
        static const ::engine::TypeInfo& t = ::engine::TypeRegistry::Instance().Register<T>(#T, &Base::StaticType(), true);   \
        return t;                                                                                               \
    }                                                                                                           \
    namespace {                                                                                                 \
    [[maybe_unused]] const ::engine::TypeInfo& engine_registered_##T = T::StaticType();                         \
    }

// Same, for an abstract type that data never creates directly.
#define ENGINE_ABSTRACT_COMPONENT(T, Base)                                                                      \
    const ::engine::TypeInfo& T::StaticType() {                                                                 \
        static const ::engine::TypeInfo& t = ::engine::TypeRegistry::Instance().Register<T>(#T, &Base::StaticType(), false);  \
        return t;                                                                                               \
    }                                                                                                           \
    namespace {                                                                                                 \
    [[maybe_unused]] const ::engine::TypeInfo& engine_registered_##T = T::StaticType();                         \
    }

#include "engine/core/GameObject.h"

namespace engine {
namespace detail {
template <class T> T* PickFrom(GameObject* go) {
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) return go;
    else if constexpr (std::is_base_of_v<Transform, T>) return dynamic_cast<T*>(&go->GetTransform());
    else return go->GetComponent<T>();
}
} // namespace detail

template <class T>
void FieldCodec<Ref<T>>::Read(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v.Reset();
        return;
    }
    bool isAsset = false;
    std::string path;
    GameObject* from = detail::ReadObjectRef(j, ctx, isAsset, path);
    if (isAsset) {
        T* t = detail::PickFrom<T>(from);
        if (!t) ctx.Fail("template \"" + path + "\" has no component of the field's type");
        v = Ref<T>(t);
        return;
    }
    std::string pointer = ctx.Pointer();
    Ref<T>* target = &v;
    LoadContext* c = &ctx;
    ctx.Defer([target, from, path, pointer, c] {
        GameObject* go = c->Resolve(from, path);
        if (!go) throw DataError(c->File() + " at " + pointer + ": reference \"" + path + "\" names no object");
        T* t = detail::PickFrom<T>(go);
        if (!t)
            throw DataError(c->File() + " at " + pointer + ": object \"" + path +
                            "\" has no component of the field's type");
        *target = Ref<T>(t);
    });
}

template <class T, class E>
void FieldCodec<T, E>::ReadStruct(T& v, const nlohmann::json& j, LoadContext& ctx) {
    const TypeInfo& info = Reflector::StructInfo<T>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info.FindField(it.key());
        LoadContext::Scope s(ctx, it.key());
        if (!f) ctx.Fail("unknown field \"" + it.key() + "\"");
        f->read(&v, it.value(), ctx);
    }
}

template <class T, class E>
void FieldCodec<T, E>::RemapStruct(T& v, CopyContext& ctx) {
    const TypeInfo& info = Reflector::StructInfo<T>();
    // Copy-assignment already happened; only references need remapping, so
    // copying the struct onto itself with the context fixes them.
    T tmp = v;
    for (const FieldInfo& f : info.OwnFields()) f.copy(&v, &tmp, ctx);
}

} // namespace engine
