#include "engine/ui/Image.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(Image, Behaviour)

void Image::Reflect(Reflector& r) { r.Field("fillAmount", &Image::_fillAmount).Field("color", &Image::_color); }

} // namespace engine
