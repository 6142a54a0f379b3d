/*
 * Keeps one process-wide table of animatable component properties, keyed by type name and property
 * name, and searches it along a type's chain of bases. The table fills during static
 * initialisation, starting here with the UI entries. Clips then read channel counts from it, and
 * animators use the getters and setters. The pointers Find returns lead into the map, so they stay
 * valid while further entries are added.
 */
#include "engine/anim/AnimatedProperties.h"

#include <map>

#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {
// A function-local static, so a registration run from another file's static initialiser finds the
// map already built, whatever the initialisation order.
std::map<std::pair<std::string, std::string>, AnimatedProperty>& Table() {
    static std::map<std::pair<std::string, std::string>, AnimatedProperty> t;
    return t;
}

bool RegisterUi() {
    // On every graphic (images, texts, raw images): "Image.color.a", "Text.color" ...
    AnimatedProperties::Register(
        "Graphic", "color",
        {4,
         [](const Component& c) {
             const Color& k = static_cast<const Graphic&>(c).GetColor();
             return Vector4(k.r, k.g, k.b, k.a);
         },
         [](Component& c, const Vector4& v) { static_cast<Graphic&>(c).SetColor(Color(v.x, v.y, v.z, v.w)); }});
    AnimatedProperties::Register(
        "Image", "fillAmount",
        {1, [](const Component& c) { return Vector4(static_cast<const Image&>(c).FillAmount(), 0, 0, 0); },
         [](Component& c, const Vector4& v) { static_cast<Image&>(c).SetFillAmount(v.x); }});
    AnimatedProperties::Register(
        "CanvasGroup", "alpha",
        {1, [](const Component& c) { return Vector4(static_cast<const CanvasGroup&>(c).Alpha(), 0, 0, 0); },
         [](Component& c, const Vector4& v) { static_cast<CanvasGroup&>(c).SetAlpha(v.x); }});
    return true;
}
[[maybe_unused]] const bool g_uiRegistered = RegisterUi();
} // namespace

bool AnimatedProperties::Register(const std::string& typeName, const std::string& property, AnimatedProperty p) {
    // A second registration of the same pair replaces the first in place.
    Table()[{typeName, property}] = std::move(p);
    return true;
}

namespace {
const AnimatedProperty* Exact(const std::string& typeName, const std::string& property) {
    auto& t = Table();
    auto it = t.find({typeName, property});
    return it == t.end() ? nullptr : &it->second;
}
} // namespace

const AnimatedProperty* AnimatedProperties::Find(const std::string& typeName, const std::string& property) {
    if (const TypeInfo* type = TypeRegistry::Instance().Find(typeName)) return Find(*type, property);
    return Exact(typeName, property);
}

const AnimatedProperty* AnimatedProperties::Find(const TypeInfo& type, const std::string& property) {
    // The most derived entry wins: "color" asked for on Image climbs to the one registered for
    // Graphic, unless Image gets its own.
    for (const TypeInfo* t = &type; t; t = t->Base())
        if (const AnimatedProperty* p = Exact(t->Name(), property)) return p;
    return nullptr;
}

} // namespace engine
