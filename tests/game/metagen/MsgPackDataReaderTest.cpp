/*
 * Exercises the layer that adds containers and result codes on top of the MessagePack codec. The
 * reader and the writer both count values against the innermost open container, so BeginContainer
 * and EndContainer have to come in pairs around the reads or writes. EndContainer on the reader
 * skips what was left unread. A value of the wrong kind is used up whole and gives a warning and a
 * code, whereas a header cut short throws. Each finished top-level value leaves the stream right
 * after its last byte.
 */
#include "game/metagen/MsgPackDataReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/MemoryStream.h"
#include "game/metagen/Meta.h"
#include "game/metagen/MsgPackDataWriter.h"

using metagen::Meta;
using metagen::MetaIoError;
using metagen::MsgPackDataReader;
using metagen::MsgPackDataWriter;

namespace {
using Bytes = std::vector<uint8_t>;

// Puts a lambda holding this object's address into the static warning hook, so the destructor has
// to restore the default before the list goes away.
struct WarnCapture {
    std::vector<std::string> lines;
    WarnCapture() {
        Meta::LogWarn = [this](const std::string& s) { lines.push_back(s); };
    }
    ~WarnCapture() { Meta::LogWarn = Meta::DefaultLog; }
};

// The order of the members matters: they are initialised as declared, ms views the buffer of
// bytes, and r reads through ms. Moving ms or r above bytes would build them on something not yet
// constructed.
struct Reading {
    Bytes bytes;
    engine::MemoryStream ms;
    MsgPackDataReader r;
    explicit Reading(Bytes b) : bytes(std::move(b)), ms(engine::MemoryStream::ReadOnlyView(bytes)), r(ms) {}
};
} // namespace

TEST(MsgPackDataReader, ReadsAcrossSignedAndUnsignedKinds) {
    // Four numbers: 255, -1, 4294967295 and -128. The calls alternate between signed and unsigned,
    // so -1 read as unsigned gives 4294967295, and -128 gives 4294967168. The 32 bits are kept and
    // reinterpreted, with no range error.
    Reading a({0xCC, 0xFF, 0xFF, 0xCE, 0xFF, 0xFF, 0xFF, 0xFF, 0xD0, 0x80});
    int32_t i = 0;
    uint32_t u = 0;
    EXPECT_EQ(a.r.ReadI32(i), MetaIoError::NONE);
    EXPECT_EQ(i, 255);
    EXPECT_EQ(a.r.ReadU32(u), MetaIoError::NONE);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(a.r.ReadI32(i), MetaIoError::NONE);
    EXPECT_EQ(i, -1); // 4294967295 wraps as an int32
    EXPECT_EQ(a.r.ReadU32(u), MetaIoError::NONE);
    EXPECT_EQ(u, static_cast<uint32_t>(-128));

    // Booleans accept integers, where zero is false and anything else shown here, such as 7, is
    // true. Floats accept integers and doubles as well: 0xFF is -1, the double becomes 1.5f, and
    // 0xD1 0x01 0x00 becomes 256.
    Reading b({0x00, 0x07, 0xFF, 0xCA, 0x3F, 0xC0, 0, 0, 0xCB, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0, 0xD1, 0x01, 0x00});
    bool flag = true;
    float f = 0;
    EXPECT_EQ(b.r.ReadBool(flag), MetaIoError::NONE);
    EXPECT_FALSE(flag);
    EXPECT_EQ(b.r.ReadBool(flag), MetaIoError::NONE);
    EXPECT_TRUE(flag);
    EXPECT_EQ(b.r.ReadFloat(f), MetaIoError::NONE);
    EXPECT_EQ(f, -1.0f);
    EXPECT_EQ(b.r.ReadFloat(f), MetaIoError::NONE);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(b.r.ReadFloat(f), MetaIoError::NONE);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(b.r.ReadFloat(f), MetaIoError::NONE);
    EXPECT_EQ(f, 256.0f);
}

// Inside a top-level container the reader decodes straight from the buffer:
// the values and the error on a cut header must be the same as outside.
TEST(MsgPackDataReader, InsideAContainerEveryFormDecodesAlike) {
    const std::pair<Bytes, uint32_t> cases[] = {
        {{0x7F}, 127u},
        {{0xCC, 0xFF}, 255u},
        {{0xCD, 0x01, 0x00}, 256u},
        {{0xCE, 0x00, 0x01, 0x00, 0x00}, 65536u},
        {{0xCE, 0x0A, 0x0B, 0x0C, 0x0D}, 0x0A0B0C0Du},
        {{0xD2, 0xFF, 0xFF, 0xFF, 0xFE}, static_cast<uint32_t>(-2)},
    };
    for (const auto& [bytes, expected] : cases) {
        // Wraps the value as the first of two, with 5 behind it. If the fast path consumed one
        // byte too many or too few, the second read would not give 5.
        Bytes wrapped{0x92};
        wrapped.insert(wrapped.end(), bytes.begin(), bytes.end());
        wrapped.push_back(0x05);
        Reading rd(wrapped);
        uint32_t u = 0, next = 0;
        ASSERT_EQ(rd.r.BeginContainer(), MetaIoError::NONE);
        EXPECT_EQ(rd.r.ReadU32(u), MetaIoError::NONE);
        EXPECT_EQ(u, expected);
        EXPECT_EQ(rd.r.ReadU32(next), MetaIoError::NONE);
        EXPECT_EQ(next, 5u);
        EXPECT_EQ(rd.r.EndContainer(), MetaIoError::NONE);
        // Checked after the container is closed, when the stream has to stand past everything the
        // reader decoded.
        EXPECT_EQ(rd.ms.Position(), static_cast<int64_t>(wrapped.size()));
    }
    // The first input has two of the four bytes a uint32 needs, the second has one of two. Both
    // throw instead of returning a code, so a caller that needs codes must catch, as
    // Meta::SyncSafe does.
    for (Bytes cut : {Bytes{0x91, 0xCE, 0x00, 0x01}, Bytes{0x91, 0xCD, 0x01}}) {
        Reading rd(cut);
        uint32_t u = 7;
        ASSERT_EQ(rd.r.BeginContainer(), MetaIoError::NONE);
        EXPECT_THROW(rd.r.ReadU32(u), engine::FormatException);
    }
}

TEST(MsgPackDataReader, WrongKindWarnsWithTheKindName) {
    // The kind decides, not the value: a uint64 holding 1 is refused by ReadU32 although 1 would
    // fit. A boolean is not taken as a float, nor a float as a boolean.
    struct Case {
        Bytes bytes;
        std::function<MetaIoError(MsgPackDataReader&)> read;
        std::string warning;
    } cases[] = {
        {{0xC0}, [](auto& r) { std::string s; return r.ReadString(s); }, "Got type: Nil"},
        {{0xA1, 'x'}, [](auto& r) { int32_t v; return r.ReadI32(v); }, "Got type: FixRaw"},
        {{0xCF, 0, 0, 0, 0, 0, 0, 0, 1}, [](auto& r) { uint32_t v; return r.ReadU32(v); }, "Got type: UInt64"},
        {{0xC3}, [](auto& r) { float v; return r.ReadFloat(v); }, "Got type: True"},
        {{0x81, 0x01, 0x02}, [](auto& r) { return r.BeginContainer(); }, "Got type: FixMap"},
        {{0xCA, 0, 0, 0, 0}, [](auto& r) { bool v; return r.ReadBool(v); }, "Got type: Float"},
    };
    for (auto& c : cases) {
        // Built anew for each case, so exactly one line is expected every time.
        WarnCapture warn;
        Reading rd(c.bytes);
        EXPECT_EQ(c.read(rd.r), MetaIoError::TYPE_DONT_MATCH) << c.warning;
        ASSERT_EQ(warn.lines.size(), 1u);
        EXPECT_EQ(warn.lines[0], c.warning);
    }
}

TEST(MsgPackDataReader, MissingValueIsNotEndOfInput) {
    // [1] then nothing: inside the container the second value is missing,
    // at the top level the input has ended.
    Reading rd({0x91, 0x01});
    int32_t v = 0;
    ASSERT_EQ(rd.r.BeginContainer(), MetaIoError::NONE);
    EXPECT_EQ(rd.r.ReadI32(v), MetaIoError::NONE);
    // The position is kept to show that asking for a value past the container's count takes
    // nothing from the stream.
    int64_t pos = rd.ms.Position();
    EXPECT_EQ(rd.r.ReadI32(v), MetaIoError::DATA_MISSING);
    EXPECT_EQ(rd.ms.Position(), pos);
    // The refused read leaves the container usable, and it still closes normally. After that the
    // same call meets the real end of the input and gives FAIL_READ.
    EXPECT_EQ(rd.r.EndContainer(), MetaIoError::NONE);
    EXPECT_EQ(rd.r.ReadI32(v), MetaIoError::FAIL_READ);
    // A raw string longer than what is left is cut short input.
    Reading cut({0xA5, 'a', 'b'});
    std::string s;
    EXPECT_EQ(cut.r.ReadString(s), MetaIoError::FAIL_READ);
    // The header claims 2147483647 bytes and one is there. The result is the same code as for the
    // short string above, not a failed allocation.
    Reading huge({0xDB, 0x7F, 0xFF, 0xFF, 0xFF, 'a'});
    EXPECT_EQ(huge.r.ReadString(s), MetaIoError::FAIL_READ);
}

TEST(MsgPackDataReader, EndContainerSkipsUnreadValuesOfAnyKind) {
    // [1, [2, {3: "x"}, "yz"]], 9
    Reading rd({0x92, 0x01, 0x93, 0x02, 0x81, 0x03, 0xA1, 'x', 0xA2, 'y', 'z', 0x09});
    int32_t v = 0;
    ASSERT_EQ(rd.r.BeginContainer(), MetaIoError::NONE);
    int32_t n = 0;
    EXPECT_EQ(rd.r.GetContainerSize(n), MetaIoError::NONE);
    // The size counts direct values: the number 1 and the nested array, whatever that array
    // contains.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(rd.r.ReadI32(v), MetaIoError::NONE);
    // One value has been read, so the nested array with its map and strings must be skipped as a
    // unit for 9 to come next.
    EXPECT_EQ(rd.r.EndContainer(), MetaIoError::NONE);
    EXPECT_EQ(rd.r.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(v, 9);
}

TEST(MsgPackDataReader, LyingLengthsEndAtTheInput) {
    // An array that claims four billion values and a map that claims as many
    // pairs: skipping stops at the end of the input instead of spinning.
    for (Bytes b : {Bytes{0x91, 0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, Bytes{0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x02},
                    Bytes{0x91, 0xDF, 0xFF, 0xFF, 0xFF, 0xFF}}) {
        Reading rd(b);
        ASSERT_EQ(rd.r.BeginContainer(), MetaIoError::NONE);
        // Skipping that runs into the end of the input still closes the container with NONE. The
        // next read is the one that reports FAIL_READ, so a successful EndContainer does not prove
        // the data was complete.
        EXPECT_EQ(rd.r.EndContainer(), MetaIoError::NONE);
        int32_t v;
        EXPECT_EQ(rd.r.ReadI32(v), MetaIoError::FAIL_READ);
    }
    // Deep nesting is skipped without recursion.
    Bytes deep(200000, 0x91);
    // Makes the outer array two values long: the number 1, then 200000 arrays nested in one
    // another. The innermost one has no content, so skipping also runs into the end here.
    deep.insert(deep.begin(), {0x92, 0x01});
    Reading rd(deep);
    int32_t v;
    ASSERT_EQ(rd.r.BeginContainer(), MetaIoError::NONE);
    ASSERT_EQ(rd.r.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(rd.r.EndContainer(), MetaIoError::NONE);
}

// Shows the writer's bookkeeping: each value uses one slot of the innermost container, a value too
// many is refused at once, and a value too few is noticed when the container closes.
TEST(MsgPackDataWriter, CountsValuesPerContainer) {
    engine::MemoryStream ms;
    MsgPackDataWriter w(ms);
    ASSERT_EQ(w.BeginContainer(2), MetaIoError::NONE);
    EXPECT_EQ(w.WriteI32(1), MetaIoError::NONE);
    EXPECT_EQ(w.WriteI32(2), MetaIoError::NONE);
    EXPECT_EQ(w.WriteI32(3), MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
    // The refused value's bytes are still written.
    EXPECT_EQ(ms.ToArray(), (Bytes{0x92, 0x01, 0x02, 0x03}));

    // A new writer on the same stream starts with its own empty stack of containers; the bytes
    // already there do not matter to it.
    MsgPackDataWriter early(ms);
    ASSERT_EQ(early.BeginContainer(2), MetaIoError::NONE);
    EXPECT_EQ(early.WriteU32(1), MetaIoError::NONE);
    EXPECT_EQ(early.EndContainer(), MetaIoError::HAS_LEFT_SPACE);
    // The failed close above has removed the container all the same, so nothing is left to close.
    EXPECT_EQ(early.EndContainer(), MetaIoError::ARRAY_STACK_IS_EMPTY);

    // The top level takes exactly one value.
    MsgPackDataWriter top(ms);
    EXPECT_EQ(top.WriteBool(true), MetaIoError::NONE);
    EXPECT_EQ(top.WriteBool(true), MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
    // Opening a container uses a slot like any other value, and the top level has none left.
    EXPECT_EQ(top.BeginContainer(0), MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
}

TEST(MsgPackDataReader, StreamStandsAtTheEndOfEachTopLevelValue) {
    // Two structures back to back, then a trailer the caller reads itself.
    Bytes b{0x92, 0x05, 0x92, 0x01, 0x02, 0x92, 0x06, 0x90, 0xAB};
    Reading rd(b);
    int32_t v = 0;
    // The first structure takes bytes 0 to 4 and the second bytes 5 to 7, so the ends are 5 and 8.
    // A caller can then read its own data from the stream directly, as with 0xAB below.
    for (int64_t end : {5, 8}) {
        ASSERT_EQ(rd.r.BeginContainer(), MetaIoError::NONE);
        ASSERT_EQ(rd.r.ReadI32(v), MetaIoError::NONE);
        ASSERT_EQ(rd.r.EndContainer(), MetaIoError::NONE); // skips the nested array
        EXPECT_EQ(rd.ms.Position(), end);
    }
    EXPECT_EQ(rd.ms.ReadByte(), 0xAB);
    EXPECT_EQ(rd.r.BeginContainer(), MetaIoError::FAIL_READ);
    // setPos moves the reader too, even from inside an open container.
    rd.r.setPos(5);
    ASSERT_EQ(rd.r.BeginContainer(), MetaIoError::NONE);
    // The structure at byte 5 is still open at this point. After the jump the reader starts on the
    // structure at byte 0, whose first number is 5; reading on from the old place would give 6.
    rd.r.setPos(0);
    ASSERT_EQ(rd.r.BeginContainer(), MetaIoError::NONE);
    ASSERT_EQ(rd.r.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(v, 5);
    // A top-level scalar leaves the stream right after it.
    Reading scalar({0xCD, 0x01, 0x00, 0x07});
    // The uint16 takes three bytes, and the 0x07 behind it must stay unread in the stream.
    ASSERT_EQ(scalar.r.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(scalar.ms.Position(), 3);
}

// The refused values are filled with 0x0A on purpose. If any of their contents leaked into the
// next read, it would return 10 or a wrong kind instead of the expected 9.
TEST(MsgPackDataReader, RefusedValueIsUsedUpWholeAndCounted) {
    // [refused, 9, 10]: whatever kind the refused value is, it counts as one
    // value of the container and none of its contents reach the next read.
    struct Case {
        Bytes value;
        std::function<MetaIoError(MsgPackDataReader&)> read;
        const char* what;
    } cases[] = {
        {{0xA2, 0x0A, 0x0A}, [](auto& r) { int32_t v; return r.ReadI32(v); }, "a string read as int"},
        {{0x92, 0x0A, 0x0A}, [](auto& r) { uint32_t v; return r.ReadU32(v); }, "an array read as uint"},
        {{0x81, 0x0A, 0x0A}, [](auto& r) { bool v; return r.ReadBool(v); }, "a map read as bool"},
        {{0xA1, 0x0A}, [](auto& r) { float v; return r.ReadFloat(v); }, "a string read as float"},
        {{0x91, 0xA1, 0x0A}, [](auto& r) { std::string v; return r.ReadString(v); }, "an array read as string"},
        {{0xC0}, [](auto& r) { float v; return r.ReadFloat(v); }, "nil read as float"},
        {{0x81, 0x0A, 0x92, 0x0A, 0x0A}, [](auto& r) { return r.BeginContainer(); }, "a map opened as a container"},
        {{0xA3, 0x91, 0x0A, 0x0A}, [](auto& r) { return r.BeginContainer(); }, "a string opened as a container"},
    };
    for (auto& c : cases) {
        WarnCapture warn;
        Bytes b{0x93};
        b.insert(b.end(), c.value.begin(), c.value.end());
        b.insert(b.end(), {0x09, 0x0A});
        Reading rd(b);
        ASSERT_EQ(rd.r.BeginContainer(), MetaIoError::NONE);
        EXPECT_EQ(c.read(rd.r), MetaIoError::TYPE_DONT_MATCH) << c.what;
        EXPECT_EQ(rd.r.ContainerEntriesLeft(), 1) << c.what;
        int32_t v = 0;
        EXPECT_EQ(rd.r.ReadI32(v), MetaIoError::NONE) << c.what;
        EXPECT_EQ(v, 9) << c.what;
        EXPECT_EQ(rd.r.ReadI32(v), MetaIoError::NONE) << c.what;
        EXPECT_EQ(v, 10) << c.what;
        EXPECT_EQ(rd.r.ReadI32(v), MetaIoError::DATA_MISSING) << c.what;
        // One warning for the refused value itself: neither skipping its contents nor the final
        // read past the count adds another.
        EXPECT_EQ(warn.lines.size(), 1u) << c.what;
    }
}
