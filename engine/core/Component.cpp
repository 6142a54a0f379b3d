/*
 * Forwards transform and tag queries to the owning GameObject, so _gameObject must be set before
 * they are called.
 */
#include "engine/core/Component.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
const std::string& Component::Tag() const { return _gameObject->Tag(); }
bool Component::CompareTag(const std::string& tag) const { return _gameObject->CompareTag(tag); }
bool Component::IsActiveAndEnabled() const { return _enabledInWorld; }

const TypeInfo& Component::GetType() const { return StaticType(); }
const TypeInfo& Component::StaticType() {
    // The local static registers the type once, on first use; later calls return the same
    // TypeInfo.
    static const TypeInfo& t = TypeRegistry::Instance().Register<Component>("Component", nullptr, false);
    return t;
}

} // namespace engine
