/*
 * Pins the exact bytes MsgPackWriter produces and the fields MsgPackReader fills from given bytes.
 * Encode runs a writer over a fresh stream, and the tables hold values on both sides of each limit
 * where a longer form takes over. The reader tests call Read once per header and then look at
 * Type, which tells which value field or length is meaningful. Contents of strings, arrays and
 * maps are not part of a header, so a bare header is complete input here.
 */
#include "game/metagen/MsgPackWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/MemoryStream.h"
#include "game/metagen/MsgPackReader.h"

using metagen::MsgPackReader;
using metagen::MsgPackWriter;
using metagen::TypePrefixes;

namespace {
using Bytes = std::vector<uint8_t>;

// Each call gets its own stream and writer, so the result holds just what f wrote, starting at the
// first byte.
Bytes Encode(const std::function<void(MsgPackWriter&)>& f) {
    engine::MemoryStream ms;
    MsgPackWriter w(ms);
    f(w);
    return ms.ToArray();
}
} // namespace

// Positive numbers above 127 use the signed forms too: 128 does not fit an int8, whose top is 127,
// so it takes three bytes, 0xD1 0x00 0x80. On the negative side one byte reaches down to -32, and
// -33 becomes 0xD0 0xDF, since 0xDF is 223 and 223 - 256 = -33.
TEST(MsgPackWriter, Int32UsesSmallestSignedForm) {
    struct Case {
        int32_t v;
        Bytes bytes;
    } cases[] = {
        {-33, {0xD0, 0xDF}},
        {-32, {0xE0}},
        {-1, {0xFF}},
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0xD1, 0x00, 0x80}},
        {200, {0xD1, 0x00, 0xC8}},
        {-128, {0xD0, 0x80}},
        {-129, {0xD1, 0xFF, 0x7F}},
        {-32768, {0xD1, 0x80, 0x00}},
        {-32769, {0xD2, 0xFF, 0xFF, 0x7F, 0xFF}},
        {32767, {0xD1, 0x7F, 0xFF}},
        {32768, {0xD2, 0x00, 0x00, 0x80, 0x00}},
        {INT32_MIN, {0xD2, 0x80, 0x00, 0x00, 0x00}},
    };
    // The value is appended to the message, because the table row is not visible in a failure
    // otherwise.
    for (const Case& c : cases) EXPECT_EQ(Encode([&](MsgPackWriter& w) { w.WriteI32(c.v); }), c.bytes) << c.v;
}

// The same number can differ from its signed encoding: 200 is 0xCC 0xC8 here and 0xD1 0x00 0xC8
// from WriteI32. Changing a field's type between int32 and uint32 therefore changes the bytes,
// even for values that both can hold.
TEST(MsgPackWriter, Uint32UsesSmallestUnsignedForm) {
    struct Case {
        uint32_t v;
        Bytes bytes;
    } cases[] = {
        {127, {0x7F}},
        {128, {0xCC, 0x80}},
        {200, {0xCC, 0xC8}},
        {255, {0xCC, 0xFF}},
        {256, {0xCD, 0x01, 0x00}},
        {65535, {0xCD, 0xFF, 0xFF}},
        {65536, {0xCE, 0x00, 0x01, 0x00, 0x00}},
        {UINT32_MAX, {0xCE, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) EXPECT_EQ(Encode([&](MsgPackWriter& w) { w.WriteU32(c.v); }), c.bytes) << c.v;
}

TEST(MsgPackWriter, BoolFloatAndHeaders) {
    EXPECT_EQ(Encode([](MsgPackWriter& w) { w.WriteBool(true); w.WriteBool(false); }), (Bytes{0xC3, 0xC2}));
    // 1.5f is 0x3FC00000 in IEEE 754, written with the highest byte first.
    EXPECT_EQ(Encode([](MsgPackWriter& w) { w.WriteFloat(1.5f); }), (Bytes{0xCA, 0x3F, 0xC0, 0x00, 0x00}));
    EXPECT_EQ(Encode([](MsgPackWriter& w) { w.WriteArrayHeader(15); }), (Bytes{0x9F}));
    EXPECT_EQ(Encode([](MsgPackWriter& w) { w.WriteArrayHeader(16); }), (Bytes{0xDC, 0x00, 0x10}));
    // Header calls write no contents, so a length of 65536 can be checked without any elements.
    EXPECT_EQ(Encode([](MsgPackWriter& w) { w.WriteArrayHeader(65536); }), (Bytes{0xDD, 0x00, 0x01, 0x00, 0x00}));
    EXPECT_EQ(Encode([](MsgPackWriter& w) { w.WriteRawHeader(65536); }), (Bytes{0xDB, 0x00, 0x01, 0x00, 0x00}));
}

// Each header form on both sides of where it gives way to the next.
TEST(MsgPackWriter, HeadersChangeFormExactlyAtTheirLimits) {
    // The one-byte array header has four bits for the length and the raw one has five. From 16 to
    // 31 an array already needs three bytes while a string still needs one. At 32 the string goes
    // straight to a two-byte length, as this writer does not use the one-byte length form 0xD9.
    struct Case {
        uint32_t n;
        Bytes array, raw;
    } cases[] = {
        {0, {0x90}, {0xA0}},
        {15, {0x9F}, {0xAF}},
        {16, {0xDC, 0x00, 0x10}, {0xB0}},
        {31, {0xDC, 0x00, 0x1F}, {0xBF}},
        {32, {0xDC, 0x00, 0x20}, {0xDA, 0x00, 0x20}},
        {65535, {0xDC, 0xFF, 0xFF}, {0xDA, 0xFF, 0xFF}},
        {65536, {0xDD, 0x00, 0x01, 0x00, 0x00}, {0xDB, 0x00, 0x01, 0x00, 0x00}},
        {UINT32_MAX, {0xDD, 0xFF, 0xFF, 0xFF, 0xFF}, {0xDB, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encode([&](MsgPackWriter& w) { w.WriteArrayHeader(c.n); }), c.array) << "array of " << c.n;
        EXPECT_EQ(Encode([&](MsgPackWriter& w) { w.WriteRawHeader(c.n); }), c.raw) << "raw of " << c.n;
    }
    // A string's header follows its byte count the same way.
    for (uint32_t n : {31u, 32u, 65535u, 65536u}) {
        Bytes s = Encode([&](MsgPackWriter& w) { w.WriteString(std::string(n, 'a')); });
        Bytes header = Encode([&](MsgPackWriter& w) { w.WriteRawHeader(n); });
        // An ASSERT, because std::equal reads as many bytes from s as the header has and relies on
        // s being long enough. For 32 letters the header is 3 bytes and the whole string 35.
        ASSERT_EQ(s.size(), header.size() + n) << n;
        EXPECT_TRUE(std::equal(header.begin(), header.end(), s.begin())) << n;
    }
}

TEST(MsgPackWriter, StringHeaderCountsUtf8Bytes) {
    Bytes s31 = Encode([](MsgPackWriter& w) { w.WriteString(std::string(31, 'a')); });
    // One header byte and 31 letters. The header is 0xA0 | 31 = 0xBF, the largest it can be; one
    // letter more moves to the three-byte header checked next.
    EXPECT_EQ(s31.size(), 32u);
    EXPECT_EQ(s31[0], 0xBF);
    Bytes s32 = Encode([](MsgPackWriter& w) { w.WriteString(std::string(32, 'a')); });
    EXPECT_EQ(Bytes(s32.begin(), s32.begin() + 3), (Bytes{0xDA, 0x00, 0x20}));
    // "é" is one letter and two bytes.
    EXPECT_EQ(Encode([](MsgPackWriter& w) { w.WriteString("caf\xC3\xA9"); }), (Bytes{0xA5, 'c', 'a', 'f', 0xC3, 0xA9}));
    EXPECT_EQ(Encode([](MsgPackWriter& w) { w.WriteString(""); }), (Bytes{0xA0}));
}

// Each row gives the bytes, the type they must decode to and a check of the field that belongs to
// that type. A small positive number fills both ValueUnsigned and ValueSigned, while the 64-bit
// forms have fields of their own. Multi-byte numbers are big-endian: 0xCD 0x01 0x00 is 256. A
// negative fixnum is the byte itself read as signed, so 0xFB is 251 - 256 = -5.
TEST(MsgPackReader, DecodesEveryAcceptedForm) {
    struct Case {
        Bytes bytes;
        TypePrefixes type;
        std::function<void(const MsgPackReader&)> check;
    } cases[] = {
        {{0x05}, TypePrefixes::PositiveFixNum, [](auto& r) { EXPECT_EQ(r.ValueUnsigned, 5u); EXPECT_EQ(r.ValueSigned, 5); }},
        {{0xFB}, TypePrefixes::NegativeFixNum, [](auto& r) { EXPECT_EQ(r.ValueSigned, -5); }},
        {{0x83}, TypePrefixes::FixMap, [](auto& r) { EXPECT_EQ(r.Length, 3u); }},
        {{0x9A}, TypePrefixes::FixArray, [](auto& r) { EXPECT_EQ(r.Length, 10u); }},
        {{0xBF}, TypePrefixes::FixRaw, [](auto& r) { EXPECT_EQ(r.Length, 31u); }},
        {{0xC0}, TypePrefixes::Nil, [](auto&) {}},
        {{0xC3}, TypePrefixes::True, [](auto& r) { EXPECT_TRUE(r.ValueBoolean); }},
        {{0xC2}, TypePrefixes::False, [](auto& r) { EXPECT_FALSE(r.ValueBoolean); }},
        {{0xCA, 0x3F, 0xC0, 0, 0}, TypePrefixes::Float, [](auto& r) { EXPECT_EQ(r.ValueFloat, 1.5f); }},
        {{0xCB, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0}, TypePrefixes::Double, [](auto& r) { EXPECT_EQ(r.ValueDouble, 1.5); }},
        {{0xCC, 0xFF}, TypePrefixes::UInt8, [](auto& r) { EXPECT_EQ(r.ValueUnsigned, 255u); }},
        {{0xCD, 0x01, 0x00}, TypePrefixes::UInt16, [](auto& r) { EXPECT_EQ(r.ValueUnsigned, 256u); }},
        {{0xCE, 0xFF, 0xFF, 0xFF, 0xFF}, TypePrefixes::UInt32, [](auto& r) { EXPECT_EQ(r.ValueUnsigned, UINT32_MAX); }},
        {{0xCF, 0, 0, 0, 1, 0, 0, 0, 0}, TypePrefixes::UInt64, [](auto& r) { EXPECT_EQ(r.ValueUnsigned64, 1ull << 32); }},
        {{0xD0, 0x80}, TypePrefixes::Int8, [](auto& r) { EXPECT_EQ(r.ValueSigned, -128); }},
        {{0xD1, 0xFF, 0x7F}, TypePrefixes::Int16, [](auto& r) { EXPECT_EQ(r.ValueSigned, -129); }},
        {{0xD2, 0x80, 0, 0, 0}, TypePrefixes::Int32, [](auto& r) { EXPECT_EQ(r.ValueSigned, INT32_MIN); }},
        {{0xD3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, TypePrefixes::Int64, [](auto& r) { EXPECT_EQ(r.ValueSigned64, -2); }},
        {{0xDA, 0x01, 0x00}, TypePrefixes::Raw16, [](auto& r) { EXPECT_EQ(r.Length, 256u); }},
        {{0xDA, 0xFF, 0xFF}, TypePrefixes::Raw16, [](auto& r) { EXPECT_EQ(r.Length, 65535u); }},
        {{0xCD, 0xFF, 0xFF}, TypePrefixes::UInt16, [](auto& r) { EXPECT_EQ(r.ValueUnsigned, 65535u); }},
        {{0xCE, 0, 1, 0, 0}, TypePrefixes::UInt32, [](auto& r) { EXPECT_EQ(r.ValueUnsigned, 65536u); }},
        {{0xDC, 0xFF, 0xFF}, TypePrefixes::Array16, [](auto& r) { EXPECT_EQ(r.Length, 65535u); }},
        {{0xDE, 0xFF, 0xFF}, TypePrefixes::Map16, [](auto& r) { EXPECT_EQ(r.Length, 65535u); }},
        {{0xDF, 0, 1, 0, 0}, TypePrefixes::Map32, [](auto& r) { EXPECT_EQ(r.Length, 65536u); }},
        {{0xDB, 0, 1, 0, 0}, TypePrefixes::Raw32, [](auto& r) { EXPECT_EQ(r.Length, 65536u); }},
        {{0xDC, 0, 0x10}, TypePrefixes::Array16, [](auto& r) { EXPECT_EQ(r.Length, 16u); }},
        {{0xDD, 0, 1, 0, 0}, TypePrefixes::Array32, [](auto& r) { EXPECT_EQ(r.Length, 65536u); }},
        {{0xDE, 0, 2}, TypePrefixes::Map16, [](auto& r) { EXPECT_EQ(r.Length, 2u); }},
        {{0xDF, 0, 0, 0, 2}, TypePrefixes::Map32, [](auto& r) { EXPECT_EQ(r.Length, 2u); }},
    };
    for (auto& c : cases) {
        auto ms = engine::MemoryStream::ReadOnlyView(c.bytes);
        MsgPackReader r(ms);
        // ASSERT stops the test here, since after a failed Read the type and value checks would
        // look at fields that this header did not set.
        ASSERT_TRUE(r.Read()) << static_cast<int>(c.bytes[0]);
        EXPECT_EQ(r.Type, c.type) << static_cast<int>(c.bytes[0]);
        c.check(r);
        // Headers are read exactly: nothing ahead is consumed.
        EXPECT_EQ(ms.Position(), static_cast<int64_t>(c.bytes.size()));
    }
}

TEST(MsgPackReader, RejectsFormsOutsideTheTable) {
    // These are the prefixes that newer MessagePack uses for binary data, extension types and
    // strings with a one-byte length, plus 0xC1, which the format leaves unused. Their rejection
    // matches the writer, which encodes strings without 0xD9.
    for (int prefix : {0xC1, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9}) {
        // Two bytes follow the prefix so that 0xD9 makes a complete string, length 1 and the
        // letter "a". Its refusal must then come from the prefix and not from the input running
        // out.
        Bytes b{static_cast<uint8_t>(prefix), 0x01, 0x61};
        auto ms = engine::MemoryStream::ReadOnlyView(b);
        MsgPackReader r(ms);
        EXPECT_THROW(r.Read(), engine::FormatException) << prefix;
    }
    // A header cut short is a format error too; the plain end of input is not.
    Bytes cut{0xCD, 0x01};
    // A uint16 needs two bytes after its prefix and finds one.
    auto ms = engine::MemoryStream::ReadOnlyView(cut);
    MsgPackReader r(ms);
    EXPECT_THROW(r.Read(), engine::FormatException);
    Bytes none;
    auto empty = engine::MemoryStream::ReadOnlyView(none);
    MsgPackReader e(empty);
    // With no byte at all Read returns false without throwing, so callers can tell a finished
    // stream from a damaged one.
    EXPECT_FALSE(e.Read());
}
