#pragma once
// Shared body of every generated structure. A class lists its own fields once,
// in wire order, in VisitFields; this base derives the field count, reset()
// and syncFields() from that list (the base class's fields first). Tools walk
// the same list to read and write the structures as JSON.
//
// The list uses one call per field, named after the field's wire form:
//   v.Scalar(name, field, default)   uint32, int32, float, bool, string
//   v.Enum(name, field, default)     one int32
//   v.Nested(name, field)            a structure of fixed class
//   v.Poly(name, field)              a structure whose class id leads it
//   v.List(name, field)              scalars or structures of fixed class
//   v.EnumList(name, field)          enumeration values
//   v.PolyList(name, field)          polymorphic structures
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "game/metagen/BaseMetaStruct.h"
#include "game/metagen/Meta.h"

namespace game {

namespace autogen_detail {

struct CountFields {
    int32_t n = 0;
    template <class T, class D> void Scalar(const char*, T&, const D&) { ++n; }
    template <class T, class D> void Enum(const char*, T&, const D&) { ++n; }
    template <class T> void Nested(const char*, T&) { ++n; }
    template <class T> void Poly(const char*, T&) { ++n; }
    template <class T> void List(const char*, T&) { ++n; }
    template <class T> void EnumList(const char*, T&) { ++n; }
    template <class T> void PolyList(const char*, T&) { ++n; }
};

struct ResetFields {
    template <class T, class D> void Scalar(const char*, T& f, const D& d) { f = d; }
    template <class T, class D> void Enum(const char*, T& f, const D& d) { f = d; }
    template <class T> void Nested(const char*, T& f) { metagen::Meta::Reset(f); }
    template <class T> void Poly(const char*, T& f) { metagen::Meta::Reset(f); }
    template <class T> void List(const char*, T& f) { metagen::Meta::ClearList(f); }
    template <class T> void EnumList(const char*, T& f) { metagen::Meta::ClearList(f); }
    template <class T> void PolyList(const char*, T& f) { metagen::Meta::ClearList(f); }
};

struct SyncFields {
    const metagen::MetaSyncContext& ctx;
    template <class T, class D> void Scalar(const char*, T& f, const D&) { metagen::Meta::Sync(ctx, f); }
    template <class T, class D> void Enum(const char*, T& f, const D&) { metagen::Meta::SyncEnum(ctx, f); }
    template <class T> void Nested(const char*, T& f) { metagen::Meta::Sync(ctx, f); }
    template <class T> void Poly(const char*, T& f) { metagen::Meta::SyncGeneric(ctx, f); }
    template <class T> void List(const char*, T& f) { metagen::Meta::Sync(ctx, f); }
    template <class T> void EnumList(const char*, T& f) { metagen::Meta::SyncEnumList(ctx, f); }
    template <class T> void PolyList(const char*, T& f) { metagen::Meta::SyncGeneric(ctx, f); }
};

template <class T>
concept HasMetaClassId = requires { T::META_CLASS_ID; };

} // namespace autogen_detail

// Self: the class itself; Base: its base structure (BaseMetaStruct for the
// reference-type roots, IMetaStruct for value records); ID: its class id.
template <class Self, class Base, uint32_t ID>
class MetaClass : public Base {
public:
    static constexpr uint32_t META_CLASS_ID = ID;
    static constexpr uint32_t META_BASE_CLASS_ID = [] {
        if constexpr (autogen_detail::HasMetaClassId<Base>)
            return Base::META_CLASS_ID;
        else
            return uint32_t{0};
    }();
    using MetaBase = Base;

    uint32_t CLASS_ID() const override { return ID; }
    int32_t getFieldsCount() const override { return BaseCount() + OwnFieldsCount(); }
    int32_t getWritableFieldsCount() const override { return getFieldsCount(); }

    void reset() override {
        if constexpr (!IS_ROOT) Base::reset();
        autogen_detail::ResetFields r;
        self().VisitFields(r);
    }

    void syncFields(const metagen::MetaSyncContext& ctx) override {
        if constexpr (!IS_ROOT) Base::syncFields(ctx);
        autogen_detail::SyncFields s{ctx};
        self().VisitFields(s);
    }

    // Walks the inherited fields, then this class's own, in wire order.
    template <class V>
    void VisitAllFields(V& v) {
        if constexpr (autogen_detail::HasMetaClassId<Base>) Base::VisitAllFields(v);
        self().VisitFields(v);
    }

private:
    static constexpr bool IS_ROOT = std::is_same_v<Base, metagen::IMetaStruct> || std::is_same_v<Base, metagen::BaseMetaStruct>;
    Self& self() { return static_cast<Self&>(*this); }
    int32_t BaseCount() const {
        if constexpr (IS_ROOT)
            return 0;
        else
            return Base::getFieldsCount();
    }
    int32_t OwnFieldsCount() const {
        autogen_detail::CountFields c;
        const_cast<Self&>(static_cast<const Self&>(*this)).VisitFields(c);
        return c.n;
    }
};

} // namespace game
