#pragma once
// A set of layers as a bit mask. Written as a number (-1: every layer) or a
// list of layer names (["Default", "UI_FX"]), resolved when the data is read.
#include "engine/core/FieldCodec.h"

namespace engine {

struct LayerMask {
    int value = ~0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
    bool operator==(const LayerMask&) const = default;
};

template <> struct FieldCodec<LayerMask> {
    static void Read(LayerMask& v, const nlohmann::json& j, LoadContext& ctx);
    static void Remap(LayerMask&, CopyContext&) {}
};

} // namespace engine
