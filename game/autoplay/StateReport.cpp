#include "game/autoplay/StateReport.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/I18n.h"
#include "game/autogen/EnumBuffType.h"
#include "game/autogen/EnumItemType.h"
#include "game/camera/CameraManager.h"
#include "game/economy/Save.h"
#include "game/gameplay/obstacles/BaseObstacle.h"
#include "game/level/GameSettings.h"
#include "game/ui/framework/WindowsController.h"
#include "game/ui/windows/main/MainWindow.h"

namespace game {

std::string StateReport::Json(const WindowsController* windows) {
    nlohmann::ordered_json j;
    const Inventory& inv = Save::Inventory();
    const PlayerProgress& progress = Save::Progress();
    j["coins"] = inv.GetConsumableItemAmount(EnumConsumable::COIN);
    j["keys"] = inv.GetConsumableItemAmount(EnumConsumable::KEY);
    j["completed"] = progress.CompletedLevels();
    j["position"] = progress.PositionInSequence();
    uint32_t level = 0; // no sequence yet: before the save is loaded
    try {
        level = progress.LevelId();
    } catch (const std::exception&) {
    }
    j["level"] = level;
    // Coins and keys have their own keys above; items are what can be bought and worn.
    auto ids = [](const std::vector<Inventory::ItemPtr>& items) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& item : items)
            if (item->Item().itemType != EnumItemType::CONSUMABLE) out.push_back(item->Item().strid);
        return out;
    };
    j["owned"] = ids(inv.Purchased());
    j["worn"] = ids(inv.Equipped());
    nlohmann::ordered_json buffs = nlohmann::ordered_json::object();
    for (const EnumValue& v : EnumTraits<EnumBuffType>::VALUES)
        buffs[v.name] = Save::Buffs().GetLevel(static_cast<EnumBuffType>(v.value));
    j["buffs"] = buffs;
    nlohmann::ordered_json shown = nlohmann::ordered_json::array();
    if (windows) {
        const auto& stack = windows->GetVisibleStack();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) shown.push_back((*it)->GetType().Name());
    }
    j["windows"] = shown;
    j["sound"] = GameSettings::SoundIsActive();
    j["vibration"] = GameSettings::VibrationIsActive();
    if (!engine::I18n::SourcesLoaded()) engine::I18n::LoadSources();
    j["language"] = engine::I18n::CurrentLanguage();
    // The banner over the main window ("Progress cannot be saved: …"), or "".
    const MainWindow* main = windows ? windows->GetWindow<MainWindow>() : nullptr;
    j["banner"] = main ? main->BannerText() : std::string();
    j["reduce_motion"] = GameSettings::ReduceMotionIsActive();
    j["battery_saver"] = GameSettings::BatterySaverIsActive();
    // What is heard of the mix (0: muted), the camera shakes played since the
    // start, and the obstacles hit in the level being played.
    j["volume"] = engine::AudioSystem::OutputVolume();
    j["shakes"] = CameraManager::ShakesPlayed();
    int hits = 0;
    for (const BaseObstacle* o : engine::SceneManager::FindObjectsOfType<BaseObstacle>()) hits += o->IsCollided;
    j["hits"] = hits;
    return j.dump();
}

} // namespace game
