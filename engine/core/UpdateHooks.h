#pragma once
// Per-frame hooks a component type overrides, as a mask. The world walks only
// the components whose type has something to do in a pass.
#include <cstdint>

namespace engine {

using UpdateHooks = std::uint8_t;
inline constexpr UpdateHooks kUpdateHook = 1, kLateUpdateHook = 2, kFixedUpdateHook = 4,
                             kAllUpdateHooks = kUpdateHook | kLateUpdateHook | kFixedUpdateHook;

} // namespace engine
