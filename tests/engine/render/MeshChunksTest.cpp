// Which pieces of a long static batch a view draws, and how: counted on the
// CPU, no GL needed.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/render/Frustum.h"
#include "engine/render/MeshChunks.h"

using namespace engine;

namespace {

// Ten pieces of 8 m along +z (z 0..80), 36 indices each in full and 6 coarse.
MeshChunks Aisle(bool coarse = true) {
    MeshChunks c;
    for (int i = 0; i < 10; ++i) {
        MeshChunks::Chunk k;
        k.bounds = Bounds(Vector3(0.f, 1.f, 8.f * i + 4.f), Vector3(6.f, 2.f, 8.f));
        k.first = 36 * i;
        k.count = 36;
        if (coarse) {
            k.coarseFirst = 360 + 6 * i;
            k.coarseCount = 6;
        }
        c.Add(k);
    }
    return c;
}

// A camera at `eye` looking toward `target` (60° lens, 100 m far plane).
Frustum View(const Vector3& eye, const Vector3& target) {
    const Matrix4x4 view = glm::lookAt(eye, target, Vector3(0.f, 1.f, 0.f));
    return Frustum(glm::perspective(glm::radians(60.f), 1.f, 0.3f, 100.f) * view);
}

} // namespace

TEST(MeshChunks, AViewDrawsWhatItSeesNearInFullAndFarCoarse) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vector3 eye, target;
        float maxDistance;
        bool coarse;
        std::vector<std::pair<int, int>> runs; // first, count
    } cases[] = {
        // From the start, looking down the aisle: pieces 0..2 (within 20 m
        // at their near end) in full, the seven beyond coarse.
        {"down the aisle", {0, 1.5f, -4}, {0, 1.f, 40}, inf, true, {{0, 108}, {360 + 18, 42}}},
        // The same without coarse copies: one run of everything.
        {"no coarse copies", {0, 1.5f, -4}, {0, 1.f, 40}, inf, false, {{0, 360}}},
        // Halfway, looking on: what is behind is not drawn.
        {"halfway", {0, 1.5f, 44}, {0, 1.f, 90}, inf, true, {{5 * 36, 4 * 36}, {360 + 54, 6}}},
        // Looking back from the far end: far pieces come before the near ones.
        {"back from the end", {0, 1.5f, 84}, {0, 1.f, 0}, inf, true, {{360, 42}, {7 * 36, 108}}},
        // The shadow pass's reach: nothing past 12 m from the camera.
        {"within a reach", {0, 1.5f, -4}, {0, 1.f, 40}, 12.f, true, {{0, 72}}},
        // Looking away from the aisle: nothing.
        {"away", {0, 1.5f, -4}, {0, 1.f, -40}, inf, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MeshChunks chunks = Aisle(c.coarse);
        MeshChunks::Range out[MeshChunks::MAX_RANGES];
        const int n = chunks.Select(View(c.eye, c.target), Matrix4x4(1.f), c.eye, c.maxDistance, 20.f, out);
        ASSERT_EQ(n, static_cast<int>(c.runs.size()));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(out[i].first, c.runs[static_cast<size_t>(i)].first) << "run " << i;
            EXPECT_EQ(out[i].count, c.runs[static_cast<size_t>(i)].second) << "run " << i;
        }
    }
}

TEST(MeshChunks, APieceBetweenNearOnesIsDrawnInFullNeverTwice) {
    // High over the middle of the aisle looking across it: the middle pieces
    // (3..6) are near, both ends far. Each end gets a coarse run of its own,
    // so every piece is drawn once, in full or coarse.
    const MeshChunks chunks = Aisle();
    const Vector3 eye(-60.f, 60.f, 40.f);
    MeshChunks::Range out[MeshChunks::MAX_RANGES];
    const int n = chunks.Select(View(eye, {0, 0, 40}), Matrix4x4(1.f), eye, std::numeric_limits<float>::infinity(), 82.5f, out);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(out[0].first, 360);
    EXPECT_EQ(out[0].count, 18);
    EXPECT_EQ(out[1].first, 3 * 36);
    EXPECT_EQ(out[1].count, 4 * 36);
    EXPECT_EQ(out[2].first, 360 + 42);
    EXPECT_EQ(out[2].count, 18);
}
