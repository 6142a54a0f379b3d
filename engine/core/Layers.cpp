/*
 * Keeps one table of 32 layer names for the whole program, indexed by layer number. The lookups
 * and Define share it through Names(), which fills in the built-in names on first use, and
 * DefineFromResources overwrites entries through Define.
 */
#include "engine/core/Layers.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Resources.h"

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
    // An empty name must not match, or it would find the first unnamed slot, 3 in the built-in
    // table. Of duplicate names the lowest layer wins.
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

bool Layers::DefineFromResources() {
    auto bytes = Resources::ReadBytes("layers.json");
    if (!bytes) return false;
    try {
        auto j = nlohmann::json::parse(bytes->begin(), bytes->end());
        // A key outside 0..31 or a value that is not a string throws into the catch below.
        for (auto it = j.begin(); it != j.end(); ++it) Define(std::stoi(it.key()), it.value().get<std::string>());
        return true;
    } catch (const std::exception& e) {
        PlatformLog::Write(LogLevel::Error, std::string("layers.json: ") + e.what());
        return false;
    }
}

} // namespace engine
