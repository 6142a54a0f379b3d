/*
 * Registers the component and exposes its mesh to reflection as "mesh".
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(MeshFilter, Component)

void MeshFilter::Reflect(Reflector& r) { r.Field("mesh", &MeshFilter::_mesh); }

} // namespace engine
