#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// One row of the shape table. The winding check subtracts inside(p) from a face's centroid p to
// get the outward direction there, so a new shape needs an inside function that suits its form.
struct PrimitiveCase {
    const char* name;
    std::shared_ptr<Mesh> (*make)();
    Vector3 size;   // expected bounds size
    // Where "outward" points from for a face at p (convex shapes: the centre).
    Vector3 (*inside)(const Vector3& p);
};

// With the origin as the inside point, the outward direction is simply the face centroid. This
// holds only for convex shapes centred on the origin.
Vector3 Centre(const Vector3&) { return Vector3(0.f); }
// Nearest point on the circle through the middle of the tube. A face at (0.6, 0, 0) gives (0.5, 0,
// 0), so outward is (0.1, 0, 0). The 0.5 has to match the first radius passed to Torus in the
// table.
Vector3 TorusTube(const Vector3& p) { return Vec3::Normalized(Vector3(p.x, 0.f, p.z)) * 0.5f; }
// Subtracting this from p leaves (0, 1, 0) everywhere, so the plane has to face +y.
Vector3 Below(const Vector3& p) { return p - Vector3(0, 1, 0); }
// Subtracting this from p leaves (0, 0, -1), so the quad has to face -z, toward a viewer who looks
// along +z.
Vector3 Behind(const Vector3& p) { return p + Vector3(0, 0, 1); }

// Sizes are full extents, not radii. The torus measures 2 * (0.5 + 0.1) = 1.2 across and 2 * 0.1 =
// 0.2 high, and the capsule's 1.5 includes both caps.
const PrimitiveCase CASES[] = {
    {"box", [] { return Primitives::Box({2, 1, 0.5f}); }, {2, 1, 0.5f}, Centre},
    {"roundedBox", [] { return Primitives::RoundedBox({1, 0.6f, 0.4f}, 0.1f, 3); }, {1, 0.6f, 0.4f}, Centre},
    {"cylinder", [] { return Primitives::Cylinder(0.5f, 2.f, 16); }, {1, 2, 1}, Centre},
    {"cone", [] { return Primitives::Cone(0.5f, 1.f, 16); }, {1, 1, 1}, Centre},
    {"sphere", [] { return Primitives::Sphere(0.5f, 16); }, {1, 1, 1}, Centre},
    {"capsule", [] { return Primitives::Capsule(0.25f, 1.5f, 16); }, {0.5f, 1.5f, 0.5f}, Centre},
    {"torus", [] { return Primitives::Torus(0.5f, 0.1f, 24, 8); }, {1.2f, 0.2f, 1.2f}, TorusTube},
    {"plane", [] { return Primitives::Plane({3, 2}, 4); }, {3, 0, 2}, Below},
    {"quad", [] { return Primitives::Quad({2, 1}); }, {2, 1, 0}, Behind},
};

} // namespace

TEST(Primitives, EveryShapeIsClosedUnderItsInvariants) {
    for (const PrimitiveCase& c : CASES) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        // Fatal, since the loops below would have nothing to check on an empty mesh and would
        // pass.
        ASSERT_GT(m->TriangleCount(), 0);
        EXPECT_EQ(m->IndexCount() % 3, 0);
        // Must come before the winding loop, which uses these indices to read the vertex array
        // without a bounds check.
        for (uint32_t i : m->Indices()) ASSERT_LT(i, static_cast<uint32_t>(m->VertexCount()));
        Vector3 size = m->GetBounds().Size();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], c.size[k], 0.02f) << "axis " << k;
        EXPECT_NEAR(glm::length(m->GetBounds().center), 0.f, 1e-4f);
        for (const Vertex& v : m->Vertices()) {
            ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-3f);
            ASSERT_GE(v.uv.x, -1e-5f);
            ASSERT_LE(v.uv.x, 1.f + 1e-5f);
            ASSERT_GE(v.uv.y, -1e-5f);
            ASSERT_LE(v.uv.y, 1.f + 1e-5f);
        }
        // Front faces: cross(b - a, c - a) points away from the inside, and the
        // vertex normals agree with it.
        int wrong = 0, checked = 0;
        const auto& vs = m->Vertices();
        const auto& is = m->Indices();
        for (size_t t = 0; t < is.size(); t += 3) {
            const Vector3 &a = vs[is[t]].position, &b = vs[is[t + 1]].position, &d = vs[is[t + 2]].position;
            Vector3 f = glm::cross(b - a, d - a);
            // The cross product's length is twice the triangle's area. Near zero its direction is
            // mostly rounding noise, so such a triangle says nothing about winding.
            if (glm::length(f) < 1e-7f) continue; // pole and seam slivers
            ++checked;
            Vector3 centroid = (a + b + d) / 3.f;
            // Failures are counted instead of reported one by one, so a shape wound the wrong way
            // gives one message, not hundreds. A product of exactly zero also counts as wrong.
            if (glm::dot(f, centroid - c.inside(centroid)) <= 0.f) ++wrong;
            if (glm::dot(f, vs[is[t]].normal) <= 0.f) ++wrong;
        }
        // If every triangle were skipped as a sliver, wrong would stay 0 and the next check would
        // prove nothing.
        EXPECT_GT(checked, 0);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Primitives, SurfacePointsLieOnTheShape) {
    auto sphere = Primitives::Sphere(0.7f, 20);
    for (const Vertex& v : sphere->Vertices()) ASSERT_NEAR(glm::length(v.position), 0.7f, 1e-4f);
    // Rounded corners: every point is `radius` away from the inner box, along its normal.
    auto rb = Primitives::RoundedBox({1, 1, 1}, 0.2f, 4);
    for (const Vertex& v : rb->Vertices()) {
        // Half the box size less the radius is 0.5 - 0.2 = 0.3, and clamping finds the nearest
        // point of that inner box. For (0.5, 0, 0) it is (0.3, 0, 0), at a distance of 0.2.
        Vector3 inner = glm::clamp(v.position, Vector3(-0.3f), Vector3(0.3f));
        ASSERT_NEAR(glm::length(v.position - inner), 0.2f, 1e-4f);
        if (glm::length(v.position - inner) > 1e-4f) {
            // A cosine above 0.999 lets the normal stray by about 2.5 degrees.
            ASSERT_GT(glm::dot(Vec3::Normalized(v.position - inner), v.normal), 0.999f);
        }
    }
}

TEST(Primitives, SharedFormsGiveOneMeshPerDistinctShape) {
    auto a = Primitives::Shared(PrimitiveType::Box);
    auto b = Primitives::Shared(PrimitiveSpec::Defaults(PrimitiveType::Box));
    // Compares pointers, not geometry: naming the type and passing its default spec must lead to
    // the same mesh object.
    EXPECT_EQ(a, b);
    PrimitiveSpec wide = PrimitiveSpec::Defaults(PrimitiveType::Box);
    wide.size = {2, 1, 1};
    EXPECT_NE(Primitives::Shared(wide), a);
    // Parameters a type does not use do not make a new mesh.
    PrimitiveSpec odd = PrimitiveSpec::Defaults(PrimitiveType::Box);
    odd.segments = 99;
    EXPECT_EQ(Primitives::Shared(odd), a);
}

// Colour is part of what tells shared meshes apart: two red requests give one mesh, while red and
// uncoloured give two. An explicit #FFFFFF counts as no colour and returns the uncoloured mesh.
TEST(Primitives, AColouredFormPaintsEveryVertexAndIsAMeshOfItsOwn) {
    LoadContext ctx("Test/Shape.prefab.json");
    auto white = Primitives::FromJson(nlohmann::json::parse(R"({"primitive": "box", "size": [1, 2, 1]})"), ctx);
    auto red = Primitives::FromJson(nlohmann::json::parse(R"({"primitive": "box", "size": [1, 2, 1], "color": "#FF0000"})"), ctx);
    auto red2 = Primitives::FromJson(nlohmann::json::parse(R"({"primitive": "box", "size": [1, 2, 1], "color": "#FF0000"})"), ctx);
    auto plain = Primitives::FromJson(nlohmann::json::parse(R"({"primitive": "box", "size": [1, 2, 1], "color": "#FFFFFF"})"), ctx);
    EXPECT_NE(red, white);
    EXPECT_EQ(red, red2);
    EXPECT_EQ(plain, white);
    ASSERT_EQ(red->VertexCount(), white->VertexCount());
    for (const Vertex& v : red->Vertices()) EXPECT_EQ(v.color, (Color32{255, 0, 0, 255}));
    for (const Vertex& v : white->Vertices()) EXPECT_EQ(v.color, Color32{});
}

TEST(Primitives, RoundShapesHaveACoarseStandInOfTheirSizeAndColour) {
    struct Case {
        const char* spec;
        bool coarse;
    } cases[] = {
        {R"({"primitive": "roundedBox", "size": [0.2, 0.3, 0.1], "radius": 0.02, "segments": 1, "color": "#FF8000"})", true},
        {R"({"primitive": "cylinder", "radius": 0.065, "height": 0.2, "segments": 10})", true},
        {R"({"primitive": "cone", "radius": 0.3, "height": 0.5, "segments": 24})", true},
        {R"({"primitive": "sphere", "radius": 0.1, "segments": 10})", true},
        {R"({"primitive": "capsule", "radius": 0.1, "height": 0.5, "segments": 24})", true},
        {R"({"primitive": "torus", "segments": 32, "sides": 12})", true},
        {R"({"primitive": "box", "size": [1, 2, 3]})", false},
        {R"({"primitive": "cylinder", "radius": 0.1, "height": 0.2, "segments": 6})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        LoadContext ctx("Test/Shape.prefab.json");
        std::shared_ptr<Mesh> fine = Primitives::FromJson(nlohmann::json::parse(c.spec), ctx);
        ASSERT_EQ(fine->Coarse() != nullptr, c.coarse);
        if (!c.coarse) continue;
        const Mesh& coarse = *fine->Coarse();
        // Multiplying across keeps this in whole numbers: a fine shape of 60 triangles allows a
        // coarse one of at most 40.
        EXPECT_LE(coarse.TriangleCount() * 3, fine->TriangleCount() * 2); // a third fewer at least
        // Scaled, it fills the fine shape's box: six sides reach 87 % of a
        // circle's width, and a sphere of eight reaches the true width that
        // one of ten sides falls 10 % short of.
        const Vector3 fineSize = fine->GetBounds().Size();
        const Vector3 size = coarse.GetBounds().Size() * fine->CoarseScale();
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(size[k], fineSize[k] * 1.11f) << "axis " << k;
            // Six sides measured flat to flat reach cos 30° = 0.866 of the circle's width, which
            // just clears 0.86.
            EXPECT_GE(size[k], fineSize[k] * 0.86f) << "axis " << k;
        }
        EXPECT_EQ(coarse.Vertices()[0].color, fine->Vertices()[0].color);
    }
    // Far things of every size share one unit shape.
    LoadContext ctx("Test/Shape.prefab.json");
    auto small = Primitives::FromJson(nlohmann::json::parse(R"({"primitive": "sphere", "radius": 0.1, "segments": 10})"), ctx);
    auto large = Primitives::FromJson(nlohmann::json::parse(R"({"primitive": "sphere", "radius": 0.4, "segments": 12})"), ctx);
    // Radius and segment count both differ, yet the coarse pointer is the same, so the size has to
    // travel in each fine mesh's CoarseScale.
    EXPECT_EQ(small->Coarse(), large->Coarse());
}

// Stricter than the winding check, which skips slivers: here each triangle must have area,
// including those that meet at a pole or a tip.
TEST(Primitives, NoTriangleWithoutArea) {
    for (const auto& mesh : {Primitives::Sphere(0.5f, 10), Primitives::Capsule(0.5f, 2.f, 8), Primitives::Cylinder(0.5f, 1.f, 6),
                             Primitives::Cone(0.5f, 1.f, 8)}) {
        SCOPED_TRACE(mesh->Name());
        const auto& v = mesh->Vertices();
        const auto& i = mesh->Indices();
        // Written as t + 2 < size because size - 2 is unsigned and would wrap to a huge number for
        // an empty index list.
        for (size_t t = 0; t + 2 < i.size(); t += 3)
            EXPECT_GT(glm::length(glm::cross(v[i[t + 1]].position - v[i[t]].position, v[i[t + 2]].position - v[i[t]].position)), 1e-9f)
                << "triangle " << t / 3;
    }
}

TEST(Primitives, WrittenForms) {
    LoadContext ctx("Test/Shape.prefab.json");
    auto box = Primitives::FromJson("box", ctx);
    EXPECT_EQ(box, Primitives::Shared(PrimitiveType::Box));
    auto rb = Primitives::FromJson(nlohmann::json::parse(R"({"primitive": "roundedBox", "size": [1, 0.4, 0.6], "radius": 0.05})"), ctx);
    EXPECT_NEAR(rb->GetBounds().Size().y, 0.4f, 1e-4f);
    auto plane = Primitives::FromJson(nlohmann::json::parse(R"({"primitive": "plane", "size": [4, 2]})"), ctx);
    EXPECT_NEAR(plane->GetBounds().Size().x, 4.f, 1e-4f);
    EXPECT_NEAR(plane->GetBounds().Size().z, 2.f, 1e-4f);

    // Each pair holds a JSON text and a fragment its error must contain. Fragments with a leading
    // slash also pin the path to the offending value.
    const std::pair<const char*, const char*> bad[] = {
        {R"("pyramid")", "unknown primitive mesh \"pyramid\""},
        {R"({"primitive": "sphere", "radius": -1})", "/radius: must be greater than 0"},
        {R"({"primitive": "sphere", "segments": 0})", "/segments: expected a whole number"},
        {R"({"primitive": "box", "colour": 1})", "unknown primitive parameter \"colour\""},
        {R"({"size": [1, 1, 1]})", "expected a primitive name"},
        {R"(3)", "expected a primitive name"},
    };
    for (auto& [text, message] : bad) {
        SCOPED_TRACE(text);
        try {
            Primitives::FromJson(nlohmann::json::parse(text), ctx);
            // Reached only if FromJson returns normally. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            // The file name comes from the load context, so an error can be traced to the asset
            // that caused it.
            EXPECT_NE(std::string(e.what()).find("Test/Shape.prefab.json"), std::string::npos) << e.what();
        }
    }
}

TEST(Mesh, RejectsBadIndicesAndTooManyVerticesFor16Bits) {
    Mesh m;
    m.SetVertices(std::vector<Vertex>(3));
    // Two indices do not make whole triangles.
    EXPECT_THROW(m.SetIndices({0, 1}), ArgumentException);
    // With three vertices the valid indices are 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(m.SetIndices({0, 1, 3}), ArgumentOutOfRangeException);
    EXPECT_NO_THROW(m.SetIndices({0, 1, 2}));
    // A 16-bit index reaches 65535 at most, too few for 70000 vertices. The format has to be
    // widened before the larger array is set, and it cannot be narrowed again while that array is
    // held.
    EXPECT_THROW(m.SetVertices(std::vector<Vertex>(70000)), InvalidOperationException);
    m.SetIndexFormat(IndexFormat::UInt32);
    EXPECT_NO_THROW(m.SetVertices(std::vector<Vertex>(70000)));
    EXPECT_THROW(m.SetIndexFormat(IndexFormat::UInt16), InvalidOperationException);
}

TEST(MeshCombine, CountsOffsetsAndWorldPlacement) {
    auto box = Primitives::Box();
    auto sphere = Primitives::Sphere(0.5f, 8);
    // The entry without a mesh must add nothing to the counts. In the sphere's matrix the scale
    // applies first and the translation second, so its centre stays at y = 5 and its top is at 5 +
    // 1 = 6.
    std::vector<CombineInstance> parts = {
        {box.get(), glm::translate(Matrix4x4(1.f), Vector3(10, 0, 0)), Color::White()},
        {nullptr, Matrix4x4(1.f), Color::White()},
        {sphere.get(), glm::scale(glm::translate(Matrix4x4(1.f), Vector3(0, 5, 0)), Vector3(2.f)), Color::White()},
    };
    auto m = MeshCombine::Combine(parts);
    EXPECT_EQ(m->VertexCount(), box->VertexCount() + sphere->VertexCount());
    EXPECT_EQ(m->IndexCount(), box->IndexCount() + sphere->IndexCount());
    EXPECT_EQ(m->GetIndexFormat(), IndexFormat::UInt32);
    // The sphere's indices follow the box's vertices.
    EXPECT_EQ(m->Indices()[static_cast<size_t>(box->IndexCount())],
              sphere->Indices()[0] + static_cast<uint32_t>(box->VertexCount()));
    Bounds b = m->GetBounds();
    EXPECT_NEAR(b.Min().x, -1.f, 1e-4f);   // sphere of radius 1 at the origin's x
    EXPECT_NEAR(b.Max().x, 10.5f, 1e-4f);  // box moved to x = 10
    EXPECT_NEAR(b.Max().y, 6.f, 1e-4f);
    // The sphere's matrix scales by 2, so its normals must be brought back to unit length after
    // the transform.
    EXPECT_NEAR(glm::length(m->Vertices()[static_cast<size_t>(box->VertexCount())].normal), 1.f, 1e-4f);
}

TEST(MeshCombine, UsesThirtyTwoBitIndicesPastSixtyFiveThousandVertices) {
    auto box = Primitives::Box(); // 24 vertices
    std::vector<CombineInstance> parts;
    for (int i = 0; i < 3000; ++i) parts.push_back({box.get(), glm::translate(Matrix4x4(1.f), Vector3(i * 2.f, 0, 0)), Color::White()});
    auto m = MeshCombine::Combine(parts);
    EXPECT_EQ(m->VertexCount(), 72000);
    EXPECT_EQ(m->IndexCount(), 3000 * 36);
    uint32_t top = 0;
    for (uint32_t i : m->Indices()) top = std::max(top, i);
    // 3000 boxes of 24 vertices end at index 71999. Indices cut to 16 bits could not exceed 65535,
    // so this catches wrapping that the counts alone would miss.
    EXPECT_EQ(top, 71999u);
    EXPECT_EQ(m->GetIndexFormat(), IndexFormat::UInt32);
}

// A scale of -1 on x reverses the turn of every triangle. Unless Combine swaps the index order for
// such a matrix, the faces would point inward and be culled.
TEST(MeshCombine, MirroredPartsKeepFacesOutward) {
    auto box = Primitives::Box();
    auto m = MeshCombine::Combine({{box.get(), glm::scale(Matrix4x4(1.f), Vector3(-1, 1, 1)), Color::White()}});
    const auto& vs = m->Vertices();
    const auto& is = m->Indices();
    for (size_t t = 0; t < is.size(); t += 3) {
        Vector3 f = glm::cross(vs[is[t + 1]].position - vs[is[t]].position, vs[is[t + 2]].position - vs[is[t]].position);
        // The box is centred on the origin, so a corner's own position serves as the outward
        // direction.
        ASSERT_GT(glm::dot(f, vs[is[t]].position), 0.f);
        ASSERT_GT(glm::dot(f, vs[is[t]].normal), 0.f);
    }
}

TEST(MeshCombine, TintMultipliesVertexColours) {
    auto box = Primitives::Box();
    auto m = MeshCombine::Combine({{box.get(), Matrix4x4(1.f), Color(1.f, 0.5f, 0.f, 1.f)}});
    // Half of 255 is 127.5, which must round up to 128; truncating would give 127.
    EXPECT_EQ(m->Vertices()[0].color, (Color32{255, 128, 0, 255}));
}
