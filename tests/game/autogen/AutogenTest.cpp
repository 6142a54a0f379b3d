/*
 * Checks the generated structures against their type table, their binary form and their JSON form.
 * Most tests create a structure, directly or through the table, write it with the MessagePack
 * writer and inspect the resulting bytes, since ids, field order and field counts all show up
 * there. Some rules about class id constants are checked at compile time, so breaking them stops
 * the build instead of failing a test. The rest covers defaults, the factory's limits, the class
 * hierarchy and the messages given for faulty JSON.
 */
#include "game/autogen/AutogenBundle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/MemoryStream.h"
#include "game/autogen/AutogenJson.h"
#include "game/metagen/Meta.h"
#include "game/metagen/MsgPackDataReader.h"
#include "game/metagen/MsgPackDataWriter.h"

using game::AutogenBundle;
using metagen::Meta;
using metagen::MetaIoError;
using metagen::MetaSyncContext;

namespace {
using Bytes = std::vector<uint8_t>;

// Goes through the same Sync path for any structure, so the bytes reflect each class's own field
// order. A sync error is recorded as a failure but the bytes are still returned, so the caller's
// comparison runs too.
Bytes Write(metagen::IMetaStruct& s) {
    engine::MemoryStream ms;
    metagen::MsgPackDataWriter w(ms);
    auto ctx = MetaSyncContext::NewForWrite(&w);
    EXPECT_EQ(Meta::SyncSafe(ctx, s), MetaIoError::NONE);
    return ms.ToArray();
}

// Counts the values of the top container.
size_t TopCount(const Bytes& b) {
    auto ms = engine::MemoryStream::ReadOnlyView(b);
    metagen::MsgPackDataReader r(ms);
    // Starting at -1 means a failed size read becomes the largest size_t after the cast, which
    // cannot be mistaken for a real field count.
    int32_t n = -1;
    EXPECT_EQ(r.BeginContainer(), MetaIoError::NONE);
    EXPECT_EQ(r.GetContainerSize(n), MetaIoError::NONE);
    return static_cast<size_t>(n);
}
} // namespace

TEST(Autogen, ClassIdsFollowTheNameHash) {
    // The low 28 bits of the CRC-32 of the class name, worked out once with
    // another CRC-32 implementation; stored bundles and saves carry these.
    const struct { const char* name; uint32_t id; } known[] = {
        {"ConfBase", 176178415u},   {"ConfSkin", 139317904u},  {"DataGame", 59245739u},
        {"ConfGameLevels", 12114033u},
    };
    for (const auto& k : known) {
        const game::AutogenType* t = AutogenBundle::FindType(k.name);
        ASSERT_NE(t, nullptr) << k.name;
        EXPECT_EQ(t->classId, k.id) << k.name;
    }
    // Adding or removing a class means updating this number, and the compile-time count of id
    // constants further down with it.
    ASSERT_EQ(AutogenBundle::Types().size(), 41u);
    std::set<uint32_t> ids;
    for (const game::AutogenType& t : AutogenBundle::Types()) {
        // 0x10000000 is 2 to the 28th, so this holds for ids made of the low 28 bits. The insert
        // below reports false when an id is already in the set, which catches two names whose
        // shortened hashes collide.
        EXPECT_LT(t.classId, 0x10000000u) << t.name;
        EXPECT_TRUE(ids.insert(t.classId).second) << "two classes share the id of " << t.name;
        // Compares the table's id with the one the created object reports, so an entry wired to
        // the wrong class's create function is noticed.
        auto s = t.create();
        EXPECT_EQ(s->CLASS_ID(), t.classId) << t.name;
    }
}

// True when the name can be found in T, and that lookup includes base classes. A derived class
// without its own constant therefore still passes if it inherits one.
template <class T>
concept DeclaresStaticClassId = requires { T::STATIC_CLASS_ID; };

// Catches the inherited case: the base's constant would differ from the derived class's
// META_CLASS_ID. The branch must be `if constexpr`, because naming the constant does not compile
// for a class that lacks it.
template <class T>
constexpr bool StaticClassIdIsOwn() {
    if constexpr (DeclaresStaticClassId<T>)
        return T::STATIC_CLASS_ID == T::META_CLASS_ID;
    else
        return true;
}

// The argument serves just to deduce the list of classes. The leading 0 in the fold keeps it valid
// for an empty list.
template <class... T>
constexpr int CountStaticClassIds(game::TypeList<T...>) {
    static_assert((StaticClassIdIsOwn<T>() && ...), "a STATIC_CLASS_ID names another class's id");
    return (0 + ... + (DeclaresStaticClassId<T> ? 1 : 0));
}

// Every class but these twelve names its id as STATIC_CLASS_ID too.
static_assert(CountStaticClassIds(game::AllStructures{}) == 29);
// Naming the twelve pins down which classes lack the constant; the count alone would still match
// if one class gained it while another lost it. 29 and 12 make the 41 types expected above.
static_assert(!DeclaresStaticClassId<game::ConfVec3> && !DeclaresStaticClassId<game::ConfGameLevels> &&
              !DeclaresStaticClassId<game::ConfLevelsPattern> && !DeclaresStaticClassId<game::ConfLevelData> &&
              !DeclaresStaticClassId<game::ConfGameBuffs> && !DeclaresStaticClassId<game::ConfBuff> &&
              !DeclaresStaticClassId<game::ConfBuffPresenter> && !DeclaresStaticClassId<game::ConfLootItem> &&
              !DeclaresStaticClassId<game::ConfInventoryItem> && !DeclaresStaticClassId<game::ConfConsumable> &&
              !DeclaresStaticClassId<game::ConfSkin> && !DeclaresStaticClassId<game::ConfOfflineReward>);

TEST(Autogen, FieldCountsMatchWhatSyncWrites) {
    // Spot values from the schema, then every class: the count equals the written values.
    EXPECT_EQ(game::ConfGameLevels().getFieldsCount(), 6);
    EXPECT_EQ(game::ConfBaseShopItem().getFieldsCount(), 6);
    EXPECT_EQ(game::ConfSkinShopItem().getFieldsCount(), 6);
    EXPECT_EQ(game::ConfLevelItemRewards().getFieldsCount(), 5);
    EXPECT_EQ(game::DataGame().getFieldsCount(), 6);
    EXPECT_EQ(game::DataProgress().getFieldsCount(), 4);
    // Three numbers have to agree for each default-made object: the declared count, the writable
    // count, and the size found in the written container. A field added to Sync but not to the
    // count shows up here.
    for (const game::AutogenType& t : AutogenBundle::Types()) {
        auto s = t.create();
        EXPECT_EQ(s->getWritableFieldsCount(), s->getFieldsCount()) << t.name;
        EXPECT_EQ(TopCount(Write(*s)), static_cast<size_t>(s->getFieldsCount())) << t.name;
    }
}

TEST(Autogen, FactoryMakesConfigurationClassesAndDataGameOnly) {
    // These ids belong to classes in the type table, yet the factory refuses them. Being listed
    // there does not make a class creatable by id.
    EXPECT_EQ(AutogenBundle::createById(96800761), nullptr); // DataSave
    EXPECT_EQ(AutogenBundle::createById(263721017), nullptr); // DataItem
    EXPECT_EQ(AutogenBundle::createById(12345), nullptr);
    auto g = std::dynamic_pointer_cast<game::DataGame>(AutogenBundle::createById(59245739));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->extId.empty());
    size_t creatable = 0;
    // Walks the whole table instead of a list of names, so a class newly made creatable changes
    // the total, and one that is neither Conf nor DataGame is named in the failure.
    for (const game::AutogenType& t : AutogenBundle::Types())
        if (AutogenBundle::id2type(t.classId)) {
            ++creatable;
            EXPECT_TRUE(std::string(t.name).starts_with("Conf") || t.classId == game::DataGame::META_CLASS_ID) << t.name;
        }
    EXPECT_EQ(creatable, 30u);
    EXPECT_TRUE(AutogenBundle::IsSubclassOf(game::ConfSkin::META_CLASS_ID, game::ConfBase::META_CLASS_ID));
    EXPECT_TRUE(AutogenBundle::IsSubclassOf(game::ConfSkinShopItem::META_CLASS_ID, game::ConfShopOffer::META_CLASS_ID));
    // The name suggests a ConfBase, but the shop item classes have a separate root. Code that goes
    // by the prefix would get this wrong.
    EXPECT_FALSE(AutogenBundle::IsSubclassOf(game::ConfBaseShopItem::META_CLASS_ID, game::ConfBase::META_CLASS_ID));
}

TEST(Autogen, DefaultsAreNotAllZero) {
    game::ConfInventoryItem item;
    EXPECT_EQ(item.itemType, game::EnumItemType::Type2);
    EXPECT_EQ(item.slotType, game::EnumSlotType::Slot2);
    EXPECT_EQ(game::ConfLevelData().levelType, game::EnumLevelType::COMMON);
    EXPECT_EQ(game::ConfBuffPresenter().title, "buff");
    game::ConfLevelRewardItem reward;
    ASSERT_NE(reward.item, nullptr); // nested structures exist from construction
    // reset() brings changed fields back, lists emptied.
    game::ConfSkin skin;
    // Each field is moved away from its default first, so the checks after reset() cannot pass by
    // accident. slotType must return to Slot2, which is not the NONE set here.
    skin.slotType = game::EnumSlotType::NONE;
    skin.path = "x";
    skin.id = 3;
    skin.reset();
    EXPECT_EQ(skin.slotType, game::EnumSlotType::Slot2);
    EXPECT_TRUE(skin.path.empty());
    EXPECT_EQ(skin.id, 0u);
    game::DataSave save;
    ASSERT_NE(save.local, nullptr);
    ASSERT_NE(save.remote, nullptr);
    // The two halves must be separate objects, otherwise a change to the local data would also
    // change the remote data.
    EXPECT_NE(save.local, save.remote);
}

TEST(Autogen, WireOrderOfInheritedFields) {
    game::ConfSkin skin;
    skin.id = 7;
    skin.strid = "@s";
    skin.itemType = game::EnumItemType::CONSUMABLE;
    skin.slotType = game::EnumSlotType::Slot3;
    skin.path = "p";
    // 0x95 opens an array of five, then come id 7, a two-character string, the enums as plain
    // numbers (CONSUMABLE is 0, Slot3 is 2) and the path. Values carry no names, so the order is
    // the format: swapping two fields would make stored data read wrongly.
    EXPECT_EQ(Write(skin), (Bytes{0x95, 0x07, 0xA2, '@', 's', 0x00, 0x02, 0xA1, 'p'}));

    game::ConfBaseShop shop;
    shop.confItems = {std::make_shared<game::ConfSkinShopItem>()};
    Bytes b = Write(shop);
    // id, strid, shopType, [ [138756830, price, [amount, protoId], 3 strings, grade] ]
    Bytes expected{0x94, 0x00, 0xA0, 0x00, 0x91, 0x97, 0xCE, 0x08, 0x45, 0x42, 0xDE, 0x00, 0x92, 0x00, 0x00, 0xA0, 0xA0, 0xA0, 0x00};
    // The list element opens with 0x97, seven values, although the class has six fields: its class
    // id comes first, so a reader can tell which derived class to make. 0xCE marks a 32-bit
    // unsigned number, followed by its bytes from high to low.
    EXPECT_EQ(b, expected);
    EXPECT_EQ(0x084542DEu, 138756830u);

    // A DataSave is a container of two DataGame containers of six values each.
    game::DataSave save;
    Bytes s = Write(save);
    EXPECT_EQ(TopCount(s), 2u);
    // s[0] is the outer header, so s[1] is the header of the first DataGame. 0x96 stands for an
    // array of six, with no class id in front, unlike the shop's list elements.
    EXPECT_EQ(s[1], 0x96);
}

TEST(Autogen, JsonRoundTripKeepsEveryField) {
    game::ConfLevelRewardItem r;
    r.openPreviewIcon = "open";
    auto skin = std::make_shared<game::ConfSkinShopItem>();
    skin->price = 10;
    skin->itemAmount.protoId = 99;
    skin->grade = game::EnumGrade::LEGENDARY;
    r.item = skin;
    r.itemType = game::EnumShopType::SKIN;
    auto j = game::AutogenJson::ToJson(r);
    EXPECT_EQ(j["class"], "ConfLevelRewardItem");
    EXPECT_EQ(j["item"]["class"], "ConfSkinShopItem");
    EXPECT_EQ(j["item"]["grade"], "LEGENDARY");
    EXPECT_EQ(j["itemType"], "SKIN");

    game::ConfLevelRewardItem back;
    game::AutogenJson::FromJson(j, back, nullptr);
    // Comparing the written bytes covers every synced field, nested ones included, without needing
    // an equality operator on the structures.
    EXPECT_EQ(Write(back), Write(r));
    EXPECT_NE(std::dynamic_pointer_cast<game::ConfSkinShopItem>(back.item), nullptr);
}

TEST(Autogen, JsonInputErrorsNameTheValue) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"levelID": -1})", "/levelID: expected an unsigned 32-bit number or a reference"},
        {R"({"levelType": "HARD"})", "/levelType: unknown EnumLevelType value HARD"},
        {R"({"speed": 3})", "/speed: no such field"},
        {R"({"levelID": "@nowhere"})", "/levelID: unknown reference @nowhere"},
    };
    // Each message starts with the path to the offending value. A case that throws nothing is
    // recorded and the loop goes on, so one run shows all the failing cases.
    for (const Case& c : cases) {
        game::ConfLevelData d;
        try {
            game::AutogenJson::FromJson(game::AutogenJson::Json::parse(c.json), d, nullptr);
            ADD_FAILURE() << c.json;
        } catch (const engine::FormatException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    game::ConfBaseShop shop;
    try {
        // ConfSkin is a known class but the wrong kind for this list, so the check is about
        // ancestry and not about the name. The path includes the element's index, 0.
        game::AutogenJson::FromJson(game::AutogenJson::Json::parse(R"({"confItems": [{"class": "ConfSkin"}]})"), shop, nullptr);
        ADD_FAILURE();
    } catch (const engine::FormatException& e) {
        EXPECT_EQ(std::string(e.what()), "/confItems/0/class: ConfSkin does not derive from the field's class");
    }
}
