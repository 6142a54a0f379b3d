#pragma once
// Component properties that clips can drive besides the transform's and the
// active switch: a property group of 1 to 4 float channels with a getter and
// a setter, registered once per component type (from a static initialiser):
//   AnimatedProperties::Register("Image", "color", 4, get, set);
// A clip names it "Image.color" (all channels) or "Image.color.a" (one).
#include <functional>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class Component;
class TypeInfo;

struct AnimatedProperty {
    int channels = 1;
    std::function<Vector4(const Component&)> get;
    std::function<void(Component&, const Vector4&)> set;
};

class AnimatedProperties {
public:
    static bool Register(const std::string& typeName, const std::string& property, AnimatedProperty p);
    // For the type (by its registered name) or the nearest of its bases.
    static const AnimatedProperty* Find(const std::string& typeName, const std::string& property);
    static const AnimatedProperty* Find(const TypeInfo& type, const std::string& property);
};

} // namespace engine
