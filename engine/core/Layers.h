#pragma once
// Named layers (0..31) and layer masks.
#include <string>

namespace engine {

class Layers {
public:
    // -1 when the name is unknown.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static void Define(int layer, const std::string& name);
    // Defines the game's layers from "layers.json" in the resources store
    // ({"3": "Ground", ...}). False when the file is missing or damaged (the
    // damage is logged); the built-in names stay.
    static bool DefineFromResources();
    static int Mask(const std::string& name) {
        int l = NameToLayer(name);
        return l < 0 ? 0 : 1 << l;
    }
    static constexpr int ALL = ~0;
};

} // namespace engine
