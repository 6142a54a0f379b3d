/*
 * Builds one shared registry from the bundle in the resources store on first request. Both the
 * bundle and its checksum file have to be readable, and BundleChecksum::Require runs before any
 * parsing.
 */
#include "game/config/ConfigsHelper.h"

#include "game/config/BundleChecksum.h"
#include "game/config/ConfigResources.h"
#include "game/core/Error.h"

namespace game {

Configs& ConfigsHelper::GetConfigs() {
    if (!_configs) LoadConfigs();
    return *_configs;
}

const std::vector<std::string>& ConfigsHelper::GetConfigsList() {
    if (!_configs) LoadConfigs();
    return _list;
}

void ConfigsHelper::LoadConfigs() {
    auto bytes = ConfigResources::Read(ConfigResources::BUNDLE_FILE);
    if (!bytes) throw NullResourcesLoadException(ConfigResources::BUNDLE_FILE);
    const std::string checkFile = BundleChecksum::FileBeside(ConfigResources::BUNDLE_FILE);
    auto check = ConfigResources::Read(checkFile);
    if (!check) throw NullResourcesLoadException(checkFile);
    BundleChecksum::Require(*bytes, *check);
    auto configs = std::make_unique<Configs>();
    configs->Load(std::make_shared<engine::MemoryStream>(std::span<const uint8_t>(*bytes), false));
    _list = configs->GetList();
    // Stored last: if loading or listing raises, _configs keeps its former value, and a first load
    // is tried again on the next request.
    _configs = std::move(configs);
}

} // namespace game
