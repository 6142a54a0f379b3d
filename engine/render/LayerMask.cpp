/*
 * Reads a layer mask from JSON, either as a ready number or as a list of names turned into bits.
 */
#include "engine/render/LayerMask.h"

#include "engine/core/Layers.h"

namespace engine {

void FieldCodec<LayerMask>::Read(LayerMask& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        v.value = static_cast<int>(j.get<long long>());
        return;
    }
    if (!j.is_array()) ctx.Fail("expected a layer mask number or a list of layer names");
    int mask = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope s(ctx, std::to_string(i));
        if (!j[i].is_string()) ctx.Fail("expected a layer name");
        int layer = Layers::NameToLayer(j[i].get<std::string>());
        if (layer < 0) ctx.Fail("unknown layer \"" + j[i].get<std::string>() + "\"");
        // Layers 0 and 5 give 1 | 32 = 33; a repeated name changes nothing, and an empty list
        // gives 0, no layers.
        mask |= 1 << layer;
    }
    v.value = mask;
}

} // namespace engine
