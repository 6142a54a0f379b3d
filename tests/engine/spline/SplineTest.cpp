/*
 * Pins down how a spline measures and samples itself, and how a follower rides it. Tests build a
 * path from local-space points, then query it by fraction of its length, so positions, sizes,
 * distances and projections can be checked against hand-worked numbers. The follower tests step
 * simulated frames after binding a path and a speed, because movement comes from frame time
 * multiplied by speed and divided by path length. The last test loads both components from JSON
 * and instantiates them, checking that the reference between them survives the copy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;

namespace {

class SplineTest : public testing_support::EngineTest {
protected:
    // Puts the path on a fresh object with an unmoved transform, so local points and world results
    // agree unless a test moves it through GetTransform().
    SplinePath* MakePath(std::vector<SplinePoint> points, const std::string& name = "Path") {
        GameObject* go = GameObject::Create(name);
        auto* path = go->AddComponent<SplinePath>();
        path->SetPoints(std::move(points));
        return path;
    }
    static SplinePoint P(float x, float y, float z, float size = 1.f) { return {Vector3(x, y, z), size, Vec3::up}; }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_LT(glm::distance(a, b), tol) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

} // namespace

TEST_F(SplineTest, StraightTwoPointPath) {
    SplinePath* path = MakePath({P(0, 0, 0), P(10, 0, 0, 3.f)});
    EXPECT_NEAR(path->Length(), 10.f, 1e-4f);
    SplineSample s = path->Evaluate(0.25);
    ExpectNear(s.position, Vector3(2.5f, 0, 0));
    ExpectNear(s.forward, Vec3::right);
    ExpectNear(s.up, Vec3::up);
    ExpectNear(s.right, Vec3::back); // facing +x, the right hand points to -z
    // Size is interpolated between the end points: 1 + 0.25 * (3 - 1) = 1.5.
    EXPECT_NEAR(s.size, 1.5f, 1e-5f);
    ExpectNear(path->Evaluate(-1.0).position, Vector3(0)); // fractions are clamped
    ExpectNear(path->Evaluate(2.0).position, Vector3(10, 0, 0));
    EXPECT_NEAR(path->DistanceToPercent(4.f), 0.4, 1e-6);
    EXPECT_NEAR(path->PercentToDistance(0.7), 7.f, 1e-4f);
    // Travel converts units to a fraction: 2 units of 10 add 0.2 to 0.5. The next two calls
    // overshoot the ends, at 1.4 and -0.4, and must clamp to exactly 1 and 0.
    EXPECT_NEAR(path->Travel(0.5, 2.f), 0.7, 1e-6);
    EXPECT_EQ(path->Travel(0.9, 5.f), 1.0);
    EXPECT_EQ(path->Travel(0.1, -5.f), 0.0);
    // The arguments are given in reverse order and the length still comes out positive: 0.6 of 10
    // units.
    EXPECT_NEAR(path->CalculateLength(0.8, 0.2), 6.f, 1e-4f);
}

TEST_F(SplineTest, FractionsAreFractionsOfLengthWhateverThePointSpacing) {
    // Unevenly spaced points on a line: 0.5 is still half-way, and each
    // point's size holds at the point.
    SplinePath* path = MakePath({P(0, 0, 0, 1.f), P(2, 0, 0, 2.f), P(10, 0, 0, 4.f)});
    EXPECT_NEAR(path->Length(), 10.f, 1e-3f);
    // Sampling by point index would put 0.5 on the middle point, at x = 2. Sampling by length puts
    // it at x = 5.
    const std::pair<double, float> cases[] = {{0.1, 1.f}, {0.2, 2.f}, {0.5, 5.f}, {0.9, 9.f}};
    for (auto [percent, x] : cases) ExpectNear(path->Evaluate(percent).position, Vector3(x, 0, 0), 2e-3f);
    EXPECT_NEAR(path->Evaluate(0.2).size, 2.f, 1e-3f);
    EXPECT_NEAR(path->Evaluate(0.6).size, 3.f, 1e-3f); // half-way between the last two points
}

TEST_F(SplineTest, CurvedPathThroughACircleHasTheArcLength) {
    // A quarter circle of radius 10 through 7 points, in the x-z plane.
    std::vector<SplinePoint> pts;
    // Points lie 15 degrees apart, running from (0, 0, 10) to (10, 0, 0).
    for (int i = 0; i <= 6; ++i) {
        float a = Mathf::PI * 0.5f * static_cast<float>(i) / 6.f;
        pts.push_back(P(10.f * std::sin(a), 0, 10.f * std::cos(a)));
    }
    SplinePath* path = MakePath(pts);
    // A quarter of the circumference is 2 * PI * 10 / 4, about 15.708. The tolerance is loose
    // because a curve through seven points only approximates the circle.
    EXPECT_NEAR(path->Length(), 5.f * Mathf::PI, 0.02f);
    SplineSample mid = path->Evaluate(0.5);
    ExpectNear(mid.position, Vector3(10.f * std::sin(Mathf::PI / 4.f), 0, 10.f * std::cos(Mathf::PI / 4.f)), 0.02f);
    // Going round clockwise seen from above: the tangent at 45 degrees.
    ExpectNear(mid.forward, glm::normalize(Vector3(1, 0, -1)), 0.01f);
    ExpectNear(mid.up, Vec3::up, 1e-4f);
}

TEST_F(SplineTest, FollowsTheObjectsTransform) {
    SplinePath* path = MakePath({P(0, 0, 0), P(0, 0, 5)});
    Transform& tr = path->GetTransform();
    tr.SetPosition(Vector3(1, 2, 3));
    // Lengths are in world units, so the 5-unit local path measures 10 at scale 2.
    tr.SetLocalScale(Vector3(2));
    EXPECT_NEAR(path->Length(), 10.f, 1e-4f);
    tr.SetRotation(Quat::Euler(0, 90, 0)); // local +z now points along world +x
    // The local end (0, 0, 5) is scaled to 10, turned onto +x and then offset by (1, 2, 3), which
    // gives x = 11.
    ExpectNear(path->Evaluate(1.0).position, Vector3(11, 2, 3));
    ExpectNear(path->Evaluate(0.5).forward, Vec3::right);
    // The new point is in local space as well: 10 units at scale 2 make 20. A length measured
    // before the edit must not be returned here.
    path->SetPoint(1, P(0, 0, 10));
    EXPECT_NEAR(path->Length(), 20.f, 1e-4f);
}

TEST_F(SplineTest, ProjectionFindsTheNearestPlace) {
    SplinePath* path = MakePath({P(0, 0, 0), P(10, 0, 0)});
    // Dropping the y and z offsets leaves (3, 0, 0), which is 0.3 of the way along. Points beyond
    // an end project onto that end.
    SplineSample s = path->Project(Vector3(3, 5, 1));
    EXPECT_NEAR(s.percent, 0.3, 1e-4);
    ExpectNear(s.position, Vector3(3, 0, 0), 1e-3f);
    EXPECT_NEAR(path->Project(Vector3(-4, 0, 0)).percent, 0.0, 1e-6);
    EXPECT_NEAR(path->Project(Vector3(40, 1, 0)).percent, 1.0, 1e-6);
}

TEST_F(SplineTest, DegeneratePaths) {
    SplinePath* empty = MakePath({});
    // With no points to sample, evaluation falls back to the object's own position.
    empty->GetTransform().SetPosition(Vector3(4, 0, 0));
    EXPECT_EQ(empty->Length(), 0.f);
    ExpectNear(empty->Evaluate(0.5).position, Vector3(4, 0, 0));
    SplinePath* one = MakePath({P(1, 2, 3, 5.f)});
    EXPECT_EQ(one->Length(), 0.f);
    ExpectNear(one->Evaluate(0.7).position, Vector3(1, 2, 3));
    EXPECT_EQ(one->Evaluate(0.7).size, 5.f);
    // A single point has zero length, so a distance can't be turned into a fraction and the
    // starting fraction comes back unchanged.
    EXPECT_EQ(one->Travel(0.3, 10.f), 0.3);
    // Index 1 equals the point count. SetPoint replaces existing points and doesn't append.
    EXPECT_THROW(one->SetPoint(1, P(0, 0, 0)), ArgumentOutOfRangeException);
}

TEST_F(SplineTest, FollowerAdvancesAtItsSpeedAndStopsAtTheEnd) {
    SplinePath* path = MakePath({P(0, 0, 0), P(10, 0, 0)});
    GameObject* runner = GameObject::Create("Runner");
    auto* f = runner->AddComponent<SplineFollower>();
    f->SetSpline(path);
    f->SetFollowSpeed(4.f);
    int ends = 0;
    f->OnEndReached.Add([&] { ++ends; });
    Frame(0.25f); // Start places it at the beginning, then the first Update moves it
    // Four frames of 0.25 s at 4 units per second cover 4 of the 10 units.
    Frames(3, 0.25f);
    EXPECT_NEAR(f->Percent(), 0.4, 1e-6);
    ExpectNear(runner->GetTransform().Position(), Vector3(4, 0, 0));
    ExpectNear(runner->GetTransform().Forward(), Vec3::right);
    EXPECT_NEAR(f->Distance(), 4.f, 1e-4f);

    f->SetFollow(false);
    Frames(4, 0.25f);
    EXPECT_NEAR(f->Percent(), 0.4, 1e-6);
    f->SetFollow(true);
    // Six units remain at one unit per frame, so the end is reached on the sixth frame. The two
    // spare frames show that the event isn't raised again while the follower rests there.
    Frames(8, 0.25f);
    EXPECT_EQ(f->Percent(), 1.0);
    ExpectNear(runner->GetTransform().Position(), Vector3(10, 0, 0));
    EXPECT_EQ(ends, 1);
}

TEST_F(SplineTest, FollowerRebindsKeepingItsFractionAndWraps) {
    SplinePath* a = MakePath({P(0, 0, 0), P(10, 0, 0)}, "A");
    SplinePath* b = MakePath({P(0, 0, 0), P(0, 0, 20)}, "B");
    GameObject* runner = GameObject::Create("Runner");
    auto* f = runner->AddComponent<SplineFollower>();
    f->SetSpline(a);
    f->SetFollowSpeed(5.f);
    Frames(2, 0.25f); // 2.5 units
    EXPECT_NEAR(f->Percent(), 0.25, 1e-6);
    f->SetFollow(false);
    f->SetSpline(b); // placed on the new path at once, at the same fraction
    ExpectNear(runner->GetTransform().Position(), Vector3(0, 0, 5.f));
    ExpectNear(runner->GetTransform().Forward(), Vec3::forward);
    f->SetFollow(true);
    Frame(0.25f); // 1.25 more units on a 20-unit path
    EXPECT_NEAR(f->Percent(), 0.25 + 1.25 / 20.0, 1e-6);
    ExpectNear(runner->GetTransform().Position(), Vector3(0, 0, 20.f * 0.3125f));

    // A fraction set before the first frame is where it starts.
    GameObject* late = GameObject::Create("Late");
    auto* g = late->AddComponent<SplineFollower>();
    // Following is off so that the coming frame can't advance the fraction. The exact comparison
    // then shows that starting up keeps the value already set.
    g->SetFollow(false);
    g->SetSpline(a);
    g->SetPercent(0.5);
    Frame(0.25f);
    EXPECT_EQ(g->Percent(), 0.5);
    ExpectNear(late->GetTransform().Position(), Vector3(5, 0, 0));

    f->SetWrapMode(SplineWrapMode::Loop);
    f->SetPercent(0.95);
    int ends = 0;
    f->OnEndReached.Add([&] { ++ends; });
    // One frame covers 1.25 of 20 units, or 0.0625. From 0.95 that reaches 1.0125, which wraps to
    // 0.0125 and counts as one end.
    Frame(0.25f);
    EXPECT_NEAR(f->Percent(), 0.95 + 0.0625 - 1.0, 1e-6);
    EXPECT_EQ(ends, 1);
    f->SetWrapMode(SplineWrapMode::PingPong);
    f->SetPercent(0.99);
    Frame(0.25f);
    // 0.99 + 0.0625 overshoots by 0.0525 and is reflected to 0.9475. The next frame continues down
    // to 0.885, so the reversed direction must be remembered between frames.
    EXPECT_NEAR(f->Percent(), 1.0 - (0.0625 - 0.01), 1e-6);
    Frame(0.25f);
    EXPECT_NEAR(f->Percent(), 1.0 - (0.0625 - 0.01) - 0.0625, 1e-6);
}

TEST_F(SplineTest, WrittenFormInATemplate) {
    const std::string json = R"({
      "name": "Track",
      "components": [ { "type": "SplinePath", "_points": [
          { "position": [0, 0, 0], "size": 1 },
          { "position": [0, 0, 8], "size": 3, "normal": [0, 1, 0] } ] } ],
      "children": [ { "name": "Runner", "components": [
          { "type": "SplineFollower", "_spline": { "ref": ".." }, "_followSpeed": 2, "_wrapMode": "Stop" } ] } ]
    })";
    GameObject* tpl = ObjectLoader::LoadTemplate(
        "track.prefab.json", std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
    GameObject* track = Instantiate(*tpl);
    auto* path = track->GetComponent<SplinePath>();
    ASSERT_NE(path, nullptr);
    EXPECT_NEAR(path->Length(), 8.f, 1e-4f);
    EXPECT_NEAR(path->Evaluate(0.5).size, 2.f, 1e-5f);
    auto* f = track->GetTransform().Find("Runner")->GetComponent<SplineFollower>();
    ASSERT_NE(f, nullptr);
    // The ".." reference must resolve to the parent inside the instance. A follower still bound to
    // the template's path would fail here.
    EXPECT_EQ(f->Spline(), path); // the copy follows the copied path
    Frames(4, 0.25f);
    // One second at 2 units per second covers 2 of the 8 units.
    EXPECT_NEAR(f->Percent(), 0.25, 1e-6);

    const std::string bad = R"({ "name": "T", "components": [ { "type": "SplinePath", "_points": [ { "size": "big" } ] } ] })";
    try {
        ObjectLoader::LoadTemplate("bad.prefab.json", std::span(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()));
        FAIL() << "no error";
    } catch (const DataError& e) {
        // The message must locate the faulty value by its place in the document, down to the array
        // index.
        EXPECT_NE(std::string(e.what()).find("/_points/0/size"), std::string::npos) << e.what();
    }
}
