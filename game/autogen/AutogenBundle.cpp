/*
 * Builds one constant row per type in AllStructures and answers lookups by scanning those rows.
 * FindType sees all of them, while id2type hides the rows not marked creatable and createById goes
 * through id2type. A caller holding a row can still use its create pointer whatever the mark says.
 * Returned pointers refer to the static table, so nobody frees them.
 */
#include "game/autogen/AutogenBundle.h"

#include <array>
#include <cstring>

namespace game {

namespace {

template <class T>
std::shared_ptr<metagen::IMetaStruct> Create() {
    return std::make_shared<T>();
}

// Types and names are paired by position alone, so a new type must go at the same index in both
// lists. The name also decides creatable: a "Conf" prefix sets it, and DataGame is the one
// exception, so DataSave's row has it false.
template <class... T>
constexpr auto MakeTable(TypeList<T...>, std::array<const char*, sizeof...(T)> names) {
    std::array<AutogenType, sizeof...(T)> table{};
    size_t i = 0;
    ((table[i] = AutogenType{T::META_CLASS_ID, names[i], T::META_BASE_CLASS_ID,
                             std::string_view(names[i]).substr(0, 4) == "Conf" || std::is_same_v<T, DataGame>, &Create<T>},
      ++i),
     ...);
    return table;
}

// Names in the order of AllStructures.
const auto TABLE = MakeTable(
    AllStructures{},
    {"ConfBase", "ConfVec3", "ConfGameLevels", "ConfLevelsPattern", "ConfLevelData", "ConfGameBuffs", "ConfBuff",
     "ConfBuffProgression", "ConfBuffLevel", "ConfBuffPresenter", "ConfLootSpawn", "ConfLootItem", "ConfInventoryItem",
     "ConfConsumable", "ConfSkin", "ConfItemAmount", "ConfShopOffer", "ConfBaseShopItem", "ConfSkinShopItem",
     "ConfBaseShop", "ConfBaseMarketSection", "ConfBaseMarket", "ConfLevelRewardItem", "ConfLevelItemRewards",
     "ConfOfflineReward", "ConfDailyReward", "ConfDailyRewardDay", "ConfDailyRewardItemsCollection", "ConfRewardItem",
     "DataSave", "DataGame", "DataPlayer", "DataInventory", "DataItem", "DataProgress", "DataLevelReward",
     "DataTimeRewards", "DataOfflineReward", "DataDailyReward", "DataBuffs", "DataBuff"});

} // namespace

std::span<const AutogenType> AutogenBundle::Types() { return TABLE; }

const AutogenType* AutogenBundle::FindType(uint32_t class_id) {
    for (const AutogenType& t : TABLE)
        if (t.classId == class_id) return &t;
    return nullptr;
}

const AutogenType* AutogenBundle::FindType(std::string_view name) {
    for (const AutogenType& t : TABLE)
        if (name == t.name) return &t;
    return nullptr;
}

const AutogenType* AutogenBundle::id2type(uint32_t class_id) {
    const AutogenType* t = FindType(class_id);
    return t && t->creatable ? t : nullptr;
}

std::shared_ptr<metagen::IMetaStruct> AutogenBundle::createById(uint32_t class_id) {
    const AutogenType* t = id2type(class_id);
    return t ? t->create() : nullptr;
}

// The walk starts at the class itself, so a class counts as its own subclass. An id with no row,
// at the start or along the chain, ends the walk with false.
bool AutogenBundle::IsSubclassOf(uint32_t class_id, uint32_t base_id) {
    // Class ids are 28-bit hashes, never 0, so the chain ends at a root.
    for (const AutogenType* t = FindType(class_id); t; t = t->baseClassId ? FindType(t->baseClassId) : nullptr)
        if (t->classId == base_id) return true;
    return false;
}

} // namespace game
