/*
 * Runs structures through Meta::SyncSafe in both directions and checks the returned code, the
 * field values and the log lines. Write and Read each build a context over an in-memory stream.
 * The structure's own syncFields then moves its values in the order of its Sync calls, so one
 * method serves both directions and its order is the wire order. The log hooks and the scratch
 * list for enums are static members of Meta, shared between tests, so a test that replaces a hook
 * has to put it back.
 */
#include "game/metagen/Meta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MemoryStream.h"
#include "game/autogen/AllStructures.h"
#include "game/autogen/AutogenBundle.h"
#include "game/metagen/MsgPackDataReader.h"
#include "game/metagen/MsgPackDataWriter.h"

using metagen::Meta;
using metagen::MetaIoError;
using metagen::MetaSyncContext;
using metagen::MetaSyncFieldOpts;

namespace {
using Bytes = std::vector<uint8_t>;

// The hooks are static and the lambdas keep a pointer to this object, so they must be replaced
// before it dies; the destructor does that. Messages logged before the capture is built are not in
// its lists, which is why tests create it just ahead of the calls they watch.
struct LogCapture {
    std::vector<std::string> warn, error;
    LogCapture() {
        Meta::LogWarn = [this](const std::string& s) { warn.push_back(s); };
        Meta::LogError = [this](const std::string& s) { error.push_back(s); };
    }
    ~LogCapture() {
        Meta::LogWarn = Meta::DefaultLog;
        Meta::LogError = Meta::DefaultLog;
    }
};

// The failed-code check is an EXPECT because ASSERT macros return without a value and cannot stand
// in a function that returns bytes. On failure the bytes written so far still come back.
template <class T>
Bytes Write(T& s) {
    engine::MemoryStream ms;
    metagen::MsgPackDataWriter w(ms);
    auto ctx = MetaSyncContext::NewForWrite(&w);
    EXPECT_EQ(Meta::SyncSafe(ctx, s), MetaIoError::NONE);
    return ms.ToArray();
}

// The stream is a view of b, not a copy, so b has to live through the call; a temporary in the
// caller's expression does. The factory makes the objects for polymorphic fields, and tests pass
// their own to make that step fail.
template <class T>
MetaIoError Read(const Bytes& b, T& s, metagen::MetaFactory factory = game::AutogenBundle::createById) {
    auto ms = engine::MemoryStream::ReadOnlyView(b);
    metagen::MsgPackDataReader r(ms);
    auto ctx = MetaSyncContext::NewForRead(std::move(factory), &r);
    return Meta::SyncSafe(ctx, s);
}

// A structure with an optional field, as a masked or evolving schema would have.
class WithOptional : public metagen::BaseMetaStruct {
public:
    int32_t a = 0;
    int32_t b = 7;
    std::vector<int32_t> list{1};
    game::DataItem nested;
    // Has to equal the number of Sync calls in syncFields, four here. The writer puts this count
    // in the array header and reports an error if fewer values follow.
    int32_t getFieldsCount() const override { return 4; }
    void reset() override {
        a = 0;
        b = 7;
        list = {1};
        // The test of missing fields expects this 3 although it does not call reset itself.
        nested.amount = 3;
    }
    // Field a is required, so data without it fails; the other three carry SKIP_OPTIONAL and cover
    // a number, a list and a nested structure, which warn with different texts.
    void syncFields(const MetaSyncContext& ctx) override {
        Meta::Sync(ctx, a);
        Meta::Sync(ctx, b, MetaSyncFieldOpts::SKIP_OPTIONAL);
        Meta::Sync(ctx, list, MetaSyncFieldOpts::SKIP_OPTIONAL);
        Meta::Sync(ctx, nested, MetaSyncFieldOpts::SKIP_OPTIONAL);
    }
};
} // namespace

TEST(Meta, ExtraValuesAreSkippedAndMissingOnesFail) {
    // ConfLevelData: levelID, levelType.
    game::ConfLevelData d;
    // An array of four: 5, 3, "x" and [1, 2]. The two fields take 5 and 3, and closing the
    // container skips the string and the nested array.
    EXPECT_EQ(Read(Bytes{0x94, 0x05, 0x03, 0xA1, 'x', 0x92, 0x01, 0x02}, d), MetaIoError::NONE);
    EXPECT_EQ(d.levelID, 5u);
    EXPECT_EQ(d.levelType, game::EnumLevelType::BOSS);

    LogCapture log;
    // The header promises one value, so levelID gets 5 and levelType finds the container used up.
    EXPECT_EQ(Read(Bytes{0x91, 0x05}, d), MetaIoError::DATA_MISSING);
    ASSERT_EQ(log.error.size(), 1u);
    // rfind with position 0 is a starts-with test; the rest of the message is left open.
    EXPECT_EQ(log.error[0].rfind("Exception of type 'metagen.MetaException' was thrown. ", 0), 0u) << log.error[0];
}

TEST(Meta, FailuresBecomeCodes) {
    game::ConfLevelData d;
    // Here the header says two and a string stands where the number belongs. On the next line the
    // header also says two but the bytes stop after one, which is an ended input and not a missing
    // value.
    EXPECT_EQ(Read(Bytes{0x92, 0xA1, 'x', 0x01}, d), MetaIoError::TYPE_DONT_MATCH);
    EXPECT_EQ(Read(Bytes{0x92, 0x05}, d), MetaIoError::FAIL_READ);
    EXPECT_EQ(Read(Bytes{0x92, 0xC1, 0x01}, d), MetaIoError::GENERIC); // undecodable prefix
    // 0xD9 is a string with a one-byte length in newer MessagePack. The reader does not accept
    // that form and throws, and SyncSafe turns the exception into GENERIC.
    EXPECT_EQ(Read(Bytes{0x92, 0xD9, 0x01, 'x'}, d), MetaIoError::GENERIC);
    EXPECT_EQ(Read(Bytes{}, d), MetaIoError::FAIL_READ);
}

TEST(Meta, OptionalFieldsKeepTheirDefaultsWhenMissing) {
    LogCapture log;
    WithOptional s;
    // An array of one value: 9 goes to a, and the three optional fields find nothing left.
    EXPECT_EQ(Read(Bytes{0x91, 0x09}, s), MetaIoError::NONE);
    EXPECT_EQ(s.a, 9);
    EXPECT_EQ(s.b, 7);
    EXPECT_EQ(s.list, std::vector<int32_t>{1});
    EXPECT_EQ(s.nested.amount, 3u);
    // The warnings come in the order of the Sync calls, one for each skipped field.
    EXPECT_EQ(log.warn, (std::vector<std::string>{"Skipping optional field", "Skipping optional array field", "Skipping optional struct field"}));
}

TEST(Meta, EmptyListsRoundTrip) {
    game::ConfLootSpawn s;
    s.count = 3;
    Bytes b = Write(s);
    // id, strid, items (empty container), count
    EXPECT_EQ(b, (Bytes{0x94, 0x00, 0xA0, 0x90, 0x03}));
    game::ConfLootSpawn back;
    // Filled beforehand so that the check below proves an empty list on the wire clears the target
    // instead of leaving it as it was.
    back.items = {1, 2};
    ASSERT_EQ(Read(b, back), MetaIoError::NONE);
    EXPECT_TRUE(back.items.empty());
    EXPECT_EQ(back.count, 3u);
}

TEST(Meta, PolymorphicListKeepsEachElementsClass) {
    game::ConfBaseShop shop;
    auto base = std::make_shared<game::ConfBaseShopItem>();
    base->price = 300;
    auto skin = std::make_shared<game::ConfSkinShopItem>();
    skin->price = 150;
    skin->grade = game::EnumGrade::LEGENDARY;
    shop.confItems = {base, skin};
    Bytes b = Write(shop);

    game::ConfBaseShop back;
    ASSERT_EQ(Read(b, back), MetaIoError::NONE);
    ASSERT_EQ(back.confItems.size(), 2u);
    // Comparing class ids pins the exact class; a cast to the base would also succeed for a
    // derived item.
    EXPECT_EQ(back.confItems[0]->CLASS_ID(), game::ConfBaseShopItem::STATIC_CLASS_ID);
    EXPECT_EQ(back.confItems[0]->price, 300u);
    ASSERT_NE(std::dynamic_pointer_cast<game::ConfSkinShopItem>(back.confItems[1]), nullptr);
    EXPECT_EQ(back.confItems[1]->grade, game::EnumGrade::LEGENDARY);
}

TEST(Meta, UnknownOrWrongClassInAPolymorphicField) {
    game::ConfBaseShop shop;
    shop.confItems = {std::make_shared<game::ConfSkinShopItem>()};
    Bytes b = Write(shop);
    LogCapture log;
    game::ConfBaseShop back;
    // A factory that knows no class.
    EXPECT_EQ(Read(b, back, [](uint32_t) { return nullptr; }), MetaIoError::TYPE_DONT_MATCH);
    ASSERT_FALSE(log.error.empty());
    EXPECT_EQ(log.error[0], "Could not create struct: 138756830");
    // A structure of another class (here one without fields) fails the cast.
    EXPECT_EQ(Read(b, back, [](uint32_t) { return std::make_shared<metagen::BaseMetaStruct>(); }), MetaIoError::GENERIC);
}

TEST(Meta, DeepCopySharesNothing) {
    game::DataGame src;
    src.extId = "acc";
    src.inventory.purchased = {{}, {}};
    src.inventory.purchased[1].amount = 40;
    src.inventory.purchased[1].protoId = 166039439;
    src.progress.sequence = {4, 5, 6};
    src.progress.levelReward.progress = 12.5f;
    src.buffs.buffs.resize(1);
    src.buffs.buffs[0].type = game::EnumBuffType::BUFF3;
    src.timeRewards.daily.dayIndex = 2;

    auto copy = src.clone();
    // Comparing encoded bytes covers each synced field at once, nested ones included. The edits
    // that follow then touch a list, an element inside a list and a string of the copy, and the
    // source must keep its values.
    EXPECT_EQ(Write(*copy), Write(src));
    copy->progress.sequence.push_back(7);
    copy->inventory.purchased[1].amount = 1;
    copy->buffs.buffs.clear();
    copy->extId = "other";
    EXPECT_EQ(src.progress.sequence, (std::vector<uint32_t>{4, 5, 6}));
    EXPECT_EQ(src.inventory.purchased[1].amount, 40u);
    EXPECT_EQ(src.buffs.buffs.size(), 1u);
    EXPECT_EQ(src.extId, "acc");

    // copyFrom replaces whatever the target held.
    game::DataGame target;
    // If copyFrom appended, the result would be 99, 4, 5, 6.
    target.progress.sequence = {99};
    target.copyFrom(src);
    EXPECT_EQ(target.progress.sequence, (std::vector<uint32_t>{4, 5, 6}));
}

TEST(Meta, EnumListsPassThroughTheScratchList) {
    game::ConfLevelsPattern p;
    p.sequence = {game::EnumLevelType::COMMON, game::EnumLevelType::BOSS, static_cast<game::EnumLevelType>(42)};
    Bytes b = Write(p);
    // One field (0x91) holding a list of three (0x93), then 1, 3 and 42, which is 0x2A.
    EXPECT_EQ(b, (Bytes{0x91, 0x93, 0x01, 0x03, 0x2A}));
    game::ConfLevelsPattern back;
    ASSERT_EQ(Read(b, back), MetaIoError::NONE);
    EXPECT_EQ(back.sequence, p.sequence); // values are not range-checked
    // The scratch list keeps the numbers after the call has returned. It is static, so code must
    // not rely on its contents across another sync of an enum list.
    EXPECT_EQ(Meta::tmp_enums_list, (std::vector<int32_t>{1, 3, 42}));
}

TEST(Meta, MismatchedCountIsAWriterError) {
    // A structure whose count promises more than its fields give.
    struct Liar : metagen::BaseMetaStruct {
        int32_t getFieldsCount() const override { return 2; }
        void syncFields(const MetaSyncContext& ctx) override {
            int32_t v = 1;
            Meta::Sync(ctx, v);
        }
    } liar;
    engine::MemoryStream ms;
    metagen::MsgPackDataWriter w(ms);
    auto ctx = MetaSyncContext::NewForWrite(&w);
    // The header announces two values and one is written, so the mismatch shows when the container
    // is closed.
    EXPECT_EQ(Meta::SyncSafe(ctx, liar), MetaIoError::HAS_LEFT_SPACE);
}

namespace {
// An optional number, an optional nested structure, then a required number.
class OptionalThenRequired : public metagen::BaseMetaStruct {
public:
    int32_t opt = 7;
    game::DataItem nested;
    int32_t next = 0;
    int32_t getFieldsCount() const override { return 3; }
    void syncFields(const MetaSyncContext& ctx) override {
        Meta::Sync(ctx, opt, MetaSyncFieldOpts::SKIP_OPTIONAL);
        Meta::Sync(ctx, nested, MetaSyncFieldOpts::SKIP_OPTIONAL);
        Meta::Sync(ctx, next);
    }
};
} // namespace

TEST(Meta, SkippedOptionalValuesDoNotShiftTheFieldsAfterThem) {
    // A value of the wrong kind in an optional field is skipped whole: the
    // bytes of a string or the elements of an array never become the next field.
    struct Case {
        Bytes bytes;
        const char* what;
    } cases[] = {
        {{0x93, 0xA1, 0x05, 0x92, 0x01, 0x02, 0x09}, "a string where the number is"},
        {{0x93, 0x92, 0x05, 0x05, 0x92, 0x01, 0x02, 0x09}, "an array where the number is"},
        {{0x93, 0x01, 0xA2, 0x05, 0x05, 0x09}, "a string where the structure is"},
        {{0x93, 0x01, 0x81, 0x05, 0x05, 0x09}, "a map where the structure is"},
    };
    // In the first case 0xA1 0x05 is a string of one byte. If just its header were skipped, 0x05
    // would be taken for the nested structure and next would no longer be 9.
    for (const auto& c : cases) {
        LogCapture log;
        OptionalThenRequired s;
        EXPECT_EQ(Read(c.bytes, s), MetaIoError::NONE) << c.what;
        EXPECT_EQ(s.next, 9) << c.what;
    }
}
