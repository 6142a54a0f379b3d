/*
 * Pins down the edge behaviour of the small helpers for lists, scratch buffers, streams, texts and
 * object trees. The plain tests need no world; the last one builds a small object tree and so uses
 * the engine fixture. Two helpers work on shared state, the random generator and the rotating
 * buffers, and their tests check what is left behind after a call as well as what is returned.
 */
#include <gtest/gtest.h>

#include "game/core/ArrayExtensions.h"
#include "game/core/Extensions.h"
#include "game/core/TempBuffer.h"
#include "game/core/TempStringBuffer.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;
using game::ArrayExtensions;
using game::Extensions;

class ExtensionsObjects : public testing_support::EngineTest {};

TEST(ArrayExtensionsTest, ShuffleIsASingleCycleAndRestoresTheGenerator) {
    // A shuffle that is one single cycle moves every element, so a list of two can only come out
    // swapped, whatever the seed.
    for (int seed : {0, 1, 5, 12345}) {
        std::vector<int> two{1, 2};
        ArrayExtensions::Shuffle(two, seed);
        EXPECT_EQ(two, (std::vector<int>{2, 1}));
        std::vector<int> v{0, 1, 2, 3, 4, 5, 6};
        ArrayExtensions::Shuffle(v, seed);
        // Values equal their starting indices, so a match at any index would mean that an element
        // stayed in place.
        for (int i = 0; i < 7; ++i) EXPECT_NE(v[static_cast<size_t>(i)], i) << "seed " << seed;
        std::vector<int> again{0, 1, 2, 3, 4, 5, 6};
        ArrayExtensions::Shuffle(again, seed);
        // The same seed gives the same order again.
        EXPECT_EQ(v, again);
    }
    Random::InitState(99);
    auto before = Random::GetState();
    float expected = Random::Value();
    // The generator is rewound after reading the value it would give next. If the seeded shuffle
    // did not put the state back, the next draw would differ from expected.
    Random::SetState(before);
    std::vector<int> three{1, 2, 3};
    ArrayExtensions::Shuffle(three, 3);
    EXPECT_EQ(Random::Value(), expected);
    // Negative seed: draws from the shared generator but still restores it.
    Random::SetState(before);
    ArrayExtensions::Shuffle(three, -1);
    EXPECT_EQ(Random::GetState(), before);
}

TEST(ArrayExtensionsTest, LoopedIndicesAndEmptyLists) {
    std::vector<int> five{1, 2, 3, 4, 5};
    // Indices wrap at both ends: 4 + 1 gives 0, -1 gives 4 and 12 gives 2. A bare % in C++ would
    // leave -1 negative.
    EXPECT_EQ(ArrayExtensions::GetNextLoopedIndex(five, 4), 0);
    EXPECT_EQ(ArrayExtensions::GetLoopedIndex(five, -1), 4);
    EXPECT_EQ(ArrayExtensions::GetLoopedIndex(five, 12), 2);
    std::vector<int> empty;
    EXPECT_THROW(ArrayExtensions::RandomValue(empty), ArgumentOutOfRangeException);
    EXPECT_THROW(ArrayExtensions::Last(empty), ArgumentOutOfRangeException);
    EXPECT_EQ(ArrayExtensions::Last(five), 5);
    // The cast selects the pointer overload, which reports a null list as an argument error
    // instead of reading it.
    EXPECT_THROW(ArrayExtensions::Contains(static_cast<const std::vector<int>*>(nullptr), [](int) { return true; }),
                 ArgumentNullException);
    std::vector<int> tested;
    // The predicate never accepts, so the search visits the whole list and records its order,
    // which runs from the last element to the first.
    ArrayExtensions::Contains(five, [&](int v) {
        tested.push_back(v);
        return false;
    });
    EXPECT_EQ(tested, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(ArrayExtensions::ContainsAnyOf(five, std::vector<int>{9, 3}));
}

TEST(TempBufferTest, RotatesThreeBuffersAndGrowsToExactSize) {
    auto* a = &game::TempBuffer::Get(100);
    auto* b = &game::TempBuffer::Get(100);
    auto* c = &game::TempBuffer::Get(100);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    // The fourth request comes round to the first buffer. A reference is therefore good for two
    // further calls; the third one hands the same memory to somebody else.
    EXPECT_EQ(&game::TempBuffer::Get(100), a);
    (*b)[0] = 42;
    // The fifth request is the turn of b. The buffer grows in place to exactly 1000, so its
    // address and its first value stay, and callers must not expect zeroed contents.
    auto& big = game::TempBuffer::Get(1000);
    EXPECT_EQ(&big, b);
    EXPECT_EQ(big.size(), 1000u);
    EXPECT_EQ(big[0], 42); // old contents stay
    EXPECT_GE(game::TempBuffer::StatsMaxBuf(), 1000);
    EXPECT_EQ(game::TempStringBuffer::Concat("a", "b", "c"), "abc");
}

TEST(ExtensionsTest, StampsStreamsAndTexts) {
    using namespace std::chrono;
    EXPECT_DOUBLE_EQ(Extensions::ToStamp(Extensions::Clock::time_point{} + hours(24)), 86400.0);
    EXPECT_EQ(Extensions::Reverse("abc"), "cba");
    EXPECT_EQ(Extensions::Reverse(""), "");
    // Each of these letters takes two bytes; reversing byte by byte would tear them apart and give
    // invalid UTF-8.
    EXPECT_EQ(Extensions::Reverse("\xd0\xb0\xd0\xb1"), "\xd0\xb1\xd0\xb0"); // Cyrillic stays whole

    std::vector<uint8_t> src{1, 2, 3, 4, 5};
    MemoryStream in(src);
    // Copying starts at the source's position, so the first byte is skipped and four are copied.
    // They land after the 9 already in the target, whose position stays where the write left it.
    in.SetPosition(1);
    MemoryStream out;
    out.Write(std::vector<uint8_t>{9});
    EXPECT_EQ(Extensions::CopyToEx(in, out), 4);
    EXPECT_EQ(out.ToArray(), (std::vector<uint8_t>{9, 2, 3, 4, 5}));
    EXPECT_EQ(out.Position(), 1); // not moved
    // Takes two bytes from offset 2, the values 3 and 4, replaces the former contents, and rewinds
    // to the start.
    Extensions::SetData(out, src.data(), 2, 2);
    EXPECT_EQ(out.ToArray(), (std::vector<uint8_t>{3, 4}));
    EXPECT_EQ(out.Position(), 0);

    // Only the errno for a full device counts; a refused access or an exception without an errno
    // must not be taken for a full disk.
    EXPECT_TRUE(Extensions::IsStorageFullException(IOException::FromErrno("w", ENOSPC)));
    EXPECT_FALSE(Extensions::IsStorageFullException(IOException::FromErrno("w", EACCES)));
    EXPECT_FALSE(Extensions::IsStorageFullException(Exception("plain")));
}

TEST_F(ExtensionsObjects, LayersChildrenAndSearch) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* leaf = GameObject::Create("Leaf");
    a->GetTransform().SetParent(&root->GetTransform());
    b->GetTransform().SetParent(&root->GetTransform());
    leaf->GetTransform().SetParent(&b->GetTransform());
    // Layer 6 is the excepted layer in the call below, so this object and its whole subtree are
    // passed over.
    b->SetLayer(6);
    Extensions::SetLayerRecursive(*root, 3, 6);
    EXPECT_EQ(root->Layer(), 3);
    EXPECT_EQ(a->Layer(), 3);
    EXPECT_EQ(b->Layer(), 6);
    EXPECT_EQ(leaf->Layer(), 0); // below the excepted object nothing changes
    // The search takes in the node it starts from, so the root finds itself by name.
    EXPECT_EQ(Extensions::FindRecursive(root->GetTransform(), "Leaf"), &leaf->GetTransform());
    EXPECT_EQ(Extensions::FindRecursive(root->GetTransform(), "Root"), &root->GetTransform());
    // A path only matches through the parent of the node it names, which is never visited for it.
    EXPECT_EQ(Extensions::FindRecursive(root->GetTransform(), "B/Leaf"), nullptr);
    EXPECT_EQ(Extensions::FindRecursive(root->GetTransform(), "Nope"), nullptr);
    // Unlike the recursive search, GetChild resolves a path from the given node, and it throws on
    // a miss instead of returning null.
    EXPECT_EQ(&Extensions::GetChild(root->GetTransform(), "B/Leaf"), &leaf->GetTransform());
    try {
        Extensions::GetChild(root->GetTransform(), "Nope");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Child not found Nope");
    }
    try {
        Extensions::VerifyComponent<Behaviour>(*leaf, nullptr);
        FAIL();
    } catch (const Exception& e) {
        // The message gives the full path from the root, so a missing component can be traced to
        // one object in a deep tree.
        EXPECT_STREQ(e.what(), "Object Root/B/Leaf must have component Behaviour\n");
    }
    Extensions::SetPositionY(leaf->GetTransform(), 4.f);
    EXPECT_FLOAT_EQ(leaf->GetTransform().Position().y, 4.f);
}
