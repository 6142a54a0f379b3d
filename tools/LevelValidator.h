#pragma once
// Structural checks of a level scene file: it loads with the templates of
// the resources store (Resources::Root), and it holds what a run needs —
// one level component with its cash box assigned, one player character, one
// track with a path, a finish trigger, and shelves with patterns (at least
// two products to collect, the products the symbols ask for assigned).
//
// Field values are read from the scene file with its templates expanded
// (template, then the instance's own components, children and overrides, as
// the loader applies them), so checks see what the game will get.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tools {

// The component types and fields the checks look for.
struct LevelRequirements {
    std::string level = "Level";
    std::string cashBoxField = "_cashBox";
    std::string cashBox = "CashBox";
    std::string character = "PlayerCharacter";
    std::string track = "PlayerTrack";
    std::string path = "SplinePath";
    std::string finish = "FinishCollider";
    std::string shelf = "ProductShelf";
    std::string patternField = "Pattern";
    std::string activeProductField = "ActiveProduct";
    std::string inactiveProductField = "InactiveProduct";

    // Names given in `j` replace the defaults ("validate" of the level defaults).
    static LevelRequirements From(const nlohmann::json& j);
};

class LevelValidator {
public:
    explicit LevelValidator(LevelRequirements requirements = {}) : _req(std::move(requirements)) {}
    // Every problem found, one text each; empty when the scene is sound.
    std::vector<std::string> Check(const std::string& file, std::span<const uint8_t> bytes) const;

private:
    LevelRequirements _req;
};

} // namespace tools
