/*
 * Registers the top-to-bottom layout group with the component system.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)

} // namespace engine
