/*
 * Registers the row layout; the placement itself is inherited from
 * HorizontalOrVerticalLayoutGroup.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)

} // namespace engine
