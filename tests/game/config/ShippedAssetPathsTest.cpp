// Every picture, template and model that the shipped balance data names must
// be in the resources store: a skin whose cart template or an offer whose icon
// is missing shows up here, not in the player's market.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/MemoryStream.h"
#include "engine/core/Resources.h"
#include "game/autogen/AutogenJson.h"
#include "game/autogen/ConfBase.h"
#include "game/config/Configs.h"
#include "game/config/ConfigsLocator.h"
#include "game/core/Assets.h"
#include "tests/engine/EngineTestFixture.h"

namespace {

class ShippedAssetPaths : public testing_support::EngineTest {};

// A text that names a resource: it has a folder and is not a string id.
bool IsResourcePath(const std::string& s) { return !s.empty() && s[0] != '@' && s.find('/') != std::string::npos && s.find(' ') == std::string::npos; }

bool InStore(const std::string& path) {
    for (const char* ext : {".prefab.json", ".png", ".material.json", ".wav", ".bytes", ".ttf", ".anim.json"})
        if (engine::Resources::Exists(path + ext)) return true;
    return false;
}

TEST_F(ShippedAssetPaths, EveryPathTheConfigurationNamesExists) {
    engine::Resources::SetRoot(TROLLEON_TEST_RESOURCES);
    auto* bundle = game::Assets::Load<engine::TextAsset>("ext_config/configs/packed_bundle");
    game::Configs configs;
    game::ConfigsLocator::Set(&configs);
    ASSERT_TRUE(configs.Load(std::make_shared<engine::MemoryStream>(engine::MemoryStream::ReadOnlyView(bundle->Bytes()))));

    std::set<std::string> named, missing;
    std::function<void(const game::AutogenJson::Json&, const std::string&)> walk = [&](const auto& j, const std::string& where) {
        if (j.is_string()) {
            const std::string s = j.template get<std::string>();
            if (IsResourcePath(s)) {
                named.insert(s);
                if (!InStore(s)) missing.insert(s + " (" + where + ")");
            }
        } else if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) walk(it.value(), where + "/" + it.key());
        } else if (j.is_array()) {
            for (size_t i = 0; i < j.size(); ++i) walk(j[i], where + "/" + std::to_string(i));
        }
    };
    for (int32_t i = 0; i < configs.Count(); ++i) {
        auto entry = configs.At(i);
        ASSERT_NE(entry, nullptr) << "entry " << i;
        walk(game::AutogenJson::ToJson(*entry), entry->strid.empty() ? std::to_string(entry->id) : entry->strid);
    }
    game::ConfigsLocator::Set(nullptr);

    EXPECT_GT(named.size(), 40u); // skins, previews, icons of the market, rewards and buffs
    std::string list;
    for (const std::string& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "named by the configuration but not in the resources store:" << list;
}

} // namespace
