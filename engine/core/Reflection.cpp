/*
 * Holds the table of component types and answers queries about them by walking from a type up its
 * base chain. Add creates an entry that Register then fills; lookups give null for unknown types.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Component.h"

namespace engine {

// A subclass without its own entry may override hooks its base's entry does not list, so only an
// exact type match uses the stored set.
UpdateHooks TypeInfo::HooksFor(const Component& c) const {
    return _typeId && typeid(c) == *_typeId ? _hooks : kAllUpdateHooks;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->_base)
        if (t == &other) return true;
    return false;
}

std::unique_ptr<Component> TypeInfo::Create() const {
    if (!_create) throw InvalidOperationException("Type " + _name + " cannot be created from data");
    return _create();
}

const FieldInfo* TypeInfo::FindField(const std::string& name) const {
    for (const TypeInfo* t = this; t; t = t->_base)
        for (const FieldInfo& f : t->_fields)
            if (f.name == name) return &f;
    return nullptr;
}

void TypeInfo::CopyFields(Component& dst, const Component& src, CopyContext& ctx) const {
    for (const TypeInfo* t = this; t; t = t->_base) {
        if (t->_fields.empty()) continue;
        // Each level casts to its own class, since its fields are reflected against that address
        // and a base may sit at another offset.
        void* d = t->_toSelf(&dst);
        void* s = t->_toSelf(const_cast<Component*>(&src));
        for (const FieldInfo& f : t->_fields) f.copy(d, s, ctx);
    }
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(const char* name, const TypeInfo* base, std::type_index type) {
    std::string n(name);
    // "game::ui::Panel" is stored as "Panel", so equal last names in different namespaces collide
    // and throw.
    if (auto pos = n.rfind("::"); pos != std::string::npos) n = n.substr(pos + 2);
    auto& slot = _byName[n];
    if (slot) throw InvalidOperationException("Component type registered twice: " + n);
    // Entries are held by pointer, so references and base links to them stay valid as the map
    // grows.
    slot = std::make_unique<TypeInfo>();
    slot->_name = n;
    slot->_base = base;
    _byType[type] = slot.get();
    return *slot;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

} // namespace engine
