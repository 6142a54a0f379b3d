/*
 * Registers the component and names its two fit flags for reflection; it only holds data.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(ContentSizeFitter, Behaviour)

void ContentSizeFitter::Reflect(Reflector& r) {
    r.Field("fitWidth", &ContentSizeFitter::_fitWidth).Field("fitHeight", &ContentSizeFitter::_fitHeight);
}

} // namespace engine
