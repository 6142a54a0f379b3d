#pragma once
// The table of generated structures: class ids, names, bases, and the factory
// the configuration registry, the save reader and deep copies hand to the
// sync framework.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "game/autogen/AllStructures.h"

namespace game {

struct AutogenType {
    uint32_t classId;
    const char* name;
    // 0 for the roots.
    uint32_t baseClassId;
    // createById makes only configuration classes and DataGame.
    bool creatable;
    std::shared_ptr<metagen::IMetaStruct> (*create)();
};

template <class... T>
struct TypeList {};

using AllStructures = TypeList<
    ConfBase, ConfVec3, ConfGameLevels, ConfLevelsPattern, ConfLevelData, ConfGameBuffs, ConfBuff, ConfBuffProgression,
    ConfBuffLevel, ConfBuffPresenter, ConfLootSpawn, ConfLootItem, ConfInventoryItem, ConfConsumable, ConfSkin,
    ConfItemAmount, ConfShopOffer, ConfBaseShopItem, ConfSkinShopItem, ConfBaseShop, ConfBaseMarketSection,
    ConfBaseMarket, ConfLevelRewardItem, ConfLevelItemRewards, ConfOfflineReward, ConfDailyReward, ConfDailyRewardDay,
    ConfDailyRewardItemsCollection, ConfRewardItem, DataSave, DataGame, DataPlayer, DataInventory, DataItem,
    DataProgress, DataLevelReward, DataTimeRewards, DataOfflineReward, DataDailyReward, DataBuffs, DataBuff>;

class AutogenBundle {
public:
    // A new, reset structure for a configuration class id or DataGame's; nothing otherwise.
    static std::shared_ptr<metagen::IMetaStruct> createById(uint32_t class_id);
    // The class for the same ids as createById.
    static const AutogenType* id2type(uint32_t class_id);

    // Every generated class, value records included.
    static std::span<const AutogenType> Types();
    static const AutogenType* FindType(uint32_t class_id);
    static const AutogenType* FindType(std::string_view name);
    // Whether `class_id` is `base_id` or derives from it.
    static bool IsSubclassOf(uint32_t class_id, uint32_t base_id);

    // Calls f(std::type_identity<T>{}) for the generated class T with that id; false when none.
    template <class F>
    static bool WithType(uint32_t class_id, F&& f) {
        return Dispatch(class_id, f, AllStructures{});
    }

private:
    template <class F, class... T>
    static bool Dispatch(uint32_t id, F& f, TypeList<T...>) {
        return ((T::META_CLASS_ID == id ? (f(std::type_identity<T>{}), true) : false) || ...);
    }
};

} // namespace game
