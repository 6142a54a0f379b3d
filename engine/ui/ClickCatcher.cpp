/*
 * Registers the component type; its behaviour is inline in the class.
 */
#include "engine/ui/ClickCatcher.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(ClickCatcher, Graphic)

} // namespace engine
