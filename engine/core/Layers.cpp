#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Exceptions.h"

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
    // The engine's built-in layers; the game defines its own (content/resources/layers.json).
    static std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return names;
}
} // namespace

int Layers::NameToLayer(const std::string& name) {
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[static_cast<size_t>(layer)];
}

void Layers::Define(int layer, const std::string& name) {
    if (layer < 0 || layer > 31) throw ArgumentOutOfRangeException("layer", "Layer must be 0..31");
    Names()[static_cast<size_t>(layer)] = name;
}

} // namespace engine
