// Draw calls saved by merging small parts, colour-free instancing, particle
// systems drawn together and static batches of one look: each must leave the
// picture as it was.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatching.h"
#include "tests/engine/render/RenderTestFixture.h"

using namespace engine;
using namespace testing_support;

namespace {

class DrawMerging : public RenderTest {
protected:
    void TearDown() override {
        RenderSystem::SetMergingEnabled(true);
        RenderSystem::SetInstancingEnabled(true);
        RenderTest::TearDown();
    }
    static int Differing(const Picture& a, const Picture& b) {
        int n = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i)
            if (std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i])) > 3) ++n;
        return n;
    }
    // A floor and a row of small parts in many colours: lit and unlit, one
    // mirrored, one with its own vertex colours, one on an instanced material.
    Camera* Row() {
        Shape("Floor", Primitives::Plane({20.f, 20.f}), Lit({0.8f, 0.8f, 0.8f, 1.f}), {0, 0, 6})
            ->GetComponent<MeshRenderer>()
            ->SetCastShadows(false);
        for (int i = 0; i < 12; ++i) {
            Color c(0.1f + 0.07f * static_cast<float>(i), 0.9f - 0.06f * static_cast<float>(i), 0.3f, 1.f);
            auto mat = i % 3 == 2 ? Unlit(c) : Lit(c);
            GameObject* go = Shape("Part", Primitives::Shared(i % 2 ? PrimitiveType::Box : PrimitiveType::Cylinder), mat,
                                   {-2.75f + 0.5f * static_cast<float>(i), 0.3f, 5.f});
            go->GetTransform().SetLocalScale(i == 4 ? Vector3(-0.35f, 0.5f, 0.35f) : Vector3(0.35f, 0.5f, 0.35f));
        }
        auto painted = Lit({0.6f, 0.8f, 1.f, 1.f});
        painted->SetVertexColors(true);
        auto box = Primitives::Box(Vector3(0.4f));
        std::vector<Vertex> vertices = box->Vertices();
        for (Vertex& v : vertices) v.color = Color32{255, 128, 51, 255};
        box->SetVertices(std::move(vertices));
        Shape("Painted", box, painted, {-1.f, 1.2f, 5.f});
        auto pooled = Lit({0.9f, 0.9f, 0.2f, 1.f});
        pooled->SetEnableInstancing(true);
        Shape("Pooled", Primitives::Shared(PrimitiveType::Sphere), pooled, {1.f, 1.2f, 5.f})
            ->GetTransform()
            .SetLocalScale(Vector3(0.4f));
        Sun({40.f, 20.f, 0.f});
        return MakeCamera({0, 2.f, 0}, {0, 0.5f, 5}, 128, 96, {0.2f, 0.3f, 0.5f, 1.f});
    }
};

TEST_F(DrawMerging, SmallPartsOfOneLookShareADrawAndLookTheSame) {
    Camera* cam = Row();
    RenderSystem::SetMergingEnabled(false);
    Picture apart = Draw(*cam);
    const RenderStats one = RenderSystem::LastFrameStats();
    Keep(apart, "merged_parts_apart");
    RenderSystem::SetMergingEnabled(true);
    Picture merged = Draw(*cam);
    Keep(merged, "merged_parts");
    const RenderStats st = RenderSystem::LastFrameStats();
    EXPECT_EQ(one.drawCalls, 1 + 14 + 14) << one.Describe(); // floor, parts, casters
    // Floor; lit parts (one merged draw), unlit parts (another); casters: one.
    EXPECT_EQ(st.drawCalls, 1 + 2 + 1) << st.Describe();
    EXPECT_EQ(st.mergedBatches, 3);
    // Edges rasterised from vertices moved on the CPU may differ by a pixel.
    EXPECT_LT(Differing(apart, merged), 200);
}

// What rests is sent to the GPU once: merged parts and instance data drawn
// again unchanged upload nothing. A part that moves sends its matrix again,
// never its vertices or those of the resting parts merged with it, and a
// moving instance sends its own instance data alone; the picture is the one
// drawn without merging.
TEST_F(DrawMerging, RestingPartsAreUploadedOnceAndMovingOnesSendOnlyWhereTheyStand) {
    Camera* cam = Row();
    auto pooled = Lit({0.3f, 0.6f, 0.9f, 1.f});
    pooled->SetEnableInstancing(true);
    std::vector<GameObject*> stock;
    for (int i = 0; i < 12; ++i) {
        stock.push_back(Shape("Stock", Primitives::Shared(PrimitiveType::Box), pooled,
                              {-2.75f + 0.5f * static_cast<float>(i), 1.8f, 6.f}));
        stock.back()->GetTransform().SetLocalScale(Vector3(0.3f));
    }
    for (int i = 0; i < 24; ++i)
        Shape("Rest", Primitives::Shared(PrimitiveType::Sphere), Lit({0.9f, 0.5f, 0.2f + 0.02f * static_cast<float>(i), 1.f}),
              {-2.75f + 0.25f * static_cast<float>(i), 2.4f, 7.f})
            ->GetTransform()
            .SetLocalScale(Vector3(0.2f));
    for (int i = 0; i < 4; ++i) Draw(*cam); // kept storage is made on the second sight
    EXPECT_EQ(RenderSystem::LastFrameStats().uploadedBytes, 0) << RenderSystem::LastFrameStats().Describe();
    Picture still = Draw(*cam);
    EXPECT_EQ(RenderSystem::LastFrameStats().uploadedBytes, 0);

    // The first two of the row (a cylinder and a box of one look) and one
    // box of the stock move, frame after frame.
    std::vector<GameObject*> parts;
    for (GameObject* go : SceneManager::ActiveScene().RootObjects())
        if (go->Name() == "Part" && parts.size() < 2) parts.push_back(go);
    ASSERT_EQ(parts.size(), 2u);
    parts.push_back(stock[5]);
    std::vector<Vector3> home;
    for (GameObject* go : parts) home.push_back(go->GetTransform().Position());
    for (int f = 0; f < 4; ++f) {
        for (size_t k = 0; k < parts.size(); ++k)
            parts[k]->GetTransform().SetPosition(home[k] + Vector3(0.f, 0.01f * static_cast<float>(f + 1), 0.f));
        Draw(*cam);
        const RenderStats& st = RenderSystem::LastFrameStats();
        // Seen by the camera and the shadow pass: two matrices and one
        // instance in each. Changed matrices a few apart in a block go in
        // one write with the resting ones between them, and where the two
        // moving parts fall in their merged mesh follows the draw order, so
        // a pass may send up to three resting matrices more; a resend of
        // vertices would be thousands of bytes.
        constexpr int64_t MATRIX = sizeof(Matrix4x4);
        EXPECT_GT(st.Uploaded(UploadKind::Merged), 0) << st.Describe();
        EXPECT_LE(st.Uploaded(UploadKind::Merged), 2 * (2 + 3) * MATRIX) << st.Describe();
        EXPECT_LT(st.Uploaded(UploadKind::Merged), Primitives::Shared(PrimitiveType::Cylinder)->VertexCount() * 36);
        EXPECT_GT(st.Uploaded(UploadKind::KeptInstances), 0) << st.Describe();
        EXPECT_LE(st.Uploaded(UploadKind::KeptInstances), 2 * 80) << st.Describe();
        EXPECT_EQ(st.uploadedBytes, st.Uploaded(UploadKind::Merged) + st.Uploaded(UploadKind::KeptInstances)) << st.Describe();
    }
    // Where they stand now is where they are drawn.
    Picture moved = Draw(*cam);
    RenderSystem::SetMergingEnabled(false);
    RenderSystem::SetInstancingEnabled(false);
    EXPECT_LT(Differing(Draw(*cam), moved), 200);
    RenderSystem::SetMergingEnabled(true);
    RenderSystem::SetInstancingEnabled(true);
    // Back where they were, the picture is the one drawn before.
    for (size_t k = 0; k < parts.size(); ++k) parts[k]->GetTransform().SetPosition(home[k]);
    EXPECT_LT(Differing(Draw(*cam), still), 50);
}

// Down an aisle of stock, the view loses boxes at its near end and meets new
// ones at its far end: only the newcomers' instance data is sent, not the
// whole run again, and what is drawn is the aisle as it is.
TEST_F(DrawMerging, GoingDownAnAisleSendsOnlyTheStockComingIntoView) {
    Shape("Floor", Primitives::Plane({20.f, 400.f}), Lit({0.8f, 0.8f, 0.8f, 1.f}), {0, 0, 100});
    auto pooled = Lit({0.3f, 0.6f, 0.9f, 1.f});
    pooled->SetEnableInstancing(true);
    for (int i = 0; i < 200; ++i)
        Shape("Stock", Primitives::Shared(PrimitiveType::Box), pooled,
              {i % 2 ? 1.5f : -1.5f, 0.5f, 2.f + static_cast<float>(i) * 0.5f})
            ->GetTransform()
            .SetLocalScale(Vector3(0.4f));
    Camera* cam = MakeCamera({0, 1.5f, 0}, {0, 1.f, 10}, 96, 64, {0.2f, 0.3f, 0.5f, 1.f});
    cam->SetFarClipPlane(25.f);
    for (int f = 0; f < 3; ++f) Draw(*cam);
    int64_t most = 0;
    for (int f = 1; f <= 20; ++f) {
        cam->GetTransform().SetPosition({0, 1.5f, 0.5f * static_cast<float>(f)});
        Draw(*cam);
        const RenderStats& st = RenderSystem::LastFrameStats();
        ASSERT_GT(st.instances, 40) << st.Describe();
        most = std::max(most, st.uploadedBytes);
    }
    // A step of 0.5 m brings a box or two into view (80 bytes each); the run
    // holds dozens.
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 4 * 80);
    const Picture there = Draw(*cam);
    RenderSystem::SetInstancingEnabled(false);
    EXPECT_LT(Differing(Draw(*cam), there), 30);
}

TEST_F(DrawMerging, BigMeshesAndSeeThroughRunsWithOthersBetweenStayApart) {
    auto glass = Lit({0.2f, 0.9f, 0.9f, 0.5f});
    glass->SetBlend(BlendMode::Alpha);
    auto red = Unlit({0.9f, 0.1f, 0.1f, 0.5f});
    red->SetBlend(BlendMode::Alpha);
    // Far to near: glass, red, glass; the unlit red pane between keeps the
    // two glass panes apart.
    Shape("Glass far", Primitives::Box(), glass, {0, 0, 9});
    Shape("Red", Primitives::Box(), red, {0, 0, 7});
    Shape("Glass near", Primitives::Box(), glass, {0, 0, 5});
    Shape("Big", Primitives::Sphere(1.f, 64), Lit({0.5f, 0.5f, 0.5f, 1.f}), {3, 0, 9});
    Shape("Big 2", Primitives::Sphere(1.f, 64), Lit({0.6f, 0.5f, 0.5f, 1.f}), {-3, 0, 9});
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1}, 64, 64);
    Draw(*cam);
    const RenderStats& st = RenderSystem::LastFrameStats();
    EXPECT_EQ(st.drawCalls, 5) << st.Describe();
    EXPECT_EQ(st.mergedBatches, 0);
    // Without the pane between, the two glass panes are one merged draw.
    red->SetShader(ShaderKind::Lit);
    Draw(*cam);
    EXPECT_EQ(RenderSystem::LastFrameStats().drawCalls, 3);
}

TEST_F(DrawMerging, InstancedMaterialsOfManyColoursShareOneDrawPerMesh) {
    std::vector<std::shared_ptr<Material>> pool;
    for (int k = 0; k < 5; ++k) {
        auto m = Lit({0.2f * static_cast<float>(k), 0.9f - 0.15f * static_cast<float>(k), 0.4f, 1.f});
        m->SetEnableInstancing(true);
        pool.push_back(m);
    }
    for (int i = 0; i < 100; ++i)
        Shape("P", Primitives::Shared(PrimitiveType::Sphere), pool[static_cast<size_t>(i % 5)],
              {static_cast<float>(i % 10) * 0.6f - 2.7f, static_cast<float>(i / 10) * 0.6f - 2.7f, 10.f})
            ->GetTransform()
            .SetLocalScale(Vector3(0.5f));
    Sun({30.f, -30.f, 0.f}, LightShadows::None);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 10}, 96, 96);
    Picture together = Draw(*cam);
    EXPECT_EQ(RenderSystem::LastFrameStats().drawCalls, 1);
    EXPECT_EQ(RenderSystem::LastFrameStats().instances, 100);
    RenderSystem::SetInstancingEnabled(false);
    RenderSystem::SetMergingEnabled(false);
    Picture single = Draw(*cam);
    EXPECT_EQ(RenderSystem::LastFrameStats().drawCalls, 100);
    EXPECT_EQ(Differing(together, single), 0);
}

TEST_F(DrawMerging, AdditiveParticleSystemsOfOneMaterialDrawOnce) {
    auto glow = std::make_shared<Material>(ShaderKind::Particles);
    glow->SetBlend(BlendMode::Additive);
    for (int i = 0; i < 8; ++i) {
        auto* ps = GameObject::Create("Shine")->AddComponent<ParticleSystem>();
        ps->Stop(true);
        ps->SetSharedMaterial(glow);
        ps->GetTransform().SetPosition({-1.75f + 0.5f * static_cast<float>(i), 0, 5});
        ps->SetStartColor({1, 0.8f, 0.2f, 1});
        ps->Emit(3);
        // A blended pane between them in depth order does not split them.
        if (i == 3) {
            auto pane = Lit({0.2f, 0.2f, 0.9f, 0.4f});
            pane->SetBlend(BlendMode::Alpha);
            Shape("Pane", Primitives::Quad(), pane, {3, 0, 5.5f});
        }
    }
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1}, 64, 64);
    Draw(*cam);
    const RenderStats& st = RenderSystem::LastFrameStats();
    EXPECT_EQ(st.drawCalls, 2) << st.Describe(); // the particles, the pane
    EXPECT_EQ(st.instances, 8 * 3);
}

// A shine behind the camera is not advanced or uploaded; when the camera
// turns to it, it shows as many particles as one that ran all along.
TEST_F(DrawMerging, ParticlesOutOfViewAreNeitherAdvancedNorUploaded) {
    auto glow = std::make_shared<Material>(ShaderKind::Particles);
    glow->SetBlend(BlendMode::Additive);
    auto shine = [&](const char* name, float z) {
        auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
        ps->SetSharedMaterial(glow);
        ps->GetTransform().SetPosition({0, 0, z});
        ps->SetRateOverTime(60.f);
        ps->SetStartLifetime(1.f, 1.f);
        ps->SetStartSpeed(0.1f, 0.3f);
        return ps;
    };
    ParticleSystem* ahead = shine("Ahead", 5.f);
    ParticleSystem* behind = shine("Behind", -5.f);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1}, 64, 64);
    for (int i = 0; i < 120; ++i) {
        ParticleSystem::AdvanceAll(1.f / 60.f, 1.f / 60.f);
        Draw(*cam);
        const RenderStats& st = RenderSystem::LastFrameStats();
        // 20 bytes a particle, only the ones in view.
        ASSERT_EQ(st.Uploaded(UploadKind::Particles), 20 * ahead->ParticleCount()) << st.Describe();
    }
    EXPECT_NEAR(ahead->ParticleCount(), 60, 2);
    EXPECT_LE(behind->ParticleCount(), 1);
    EXPECT_NEAR(behind->PendingTime(), 2.f, 0.05f);

    cam->GetTransform().LookAt({0, 0, -10});
    Draw(*cam);
    EXPECT_FLOAT_EQ(behind->PendingTime(), 0.f);
    EXPECT_NEAR(behind->ParticleCount(), 60, 2);
    EXPECT_EQ(RenderSystem::LastFrameStats().Uploaded(UploadKind::Particles), 20 * behind->ParticleCount());

    // One-shot effects run on out of view, so they end when they would have.
    ParticleSystem* hit = shine("Hit", -5.f);
    hit->SetLooping(false);
    hit->SetDuration(0.1f);
    hit->SetStopAction(ParticleStopAction::Disable);
    cam->GetTransform().LookAt({0, 0, 10});
    for (int i = 0; i < 90; ++i) {
        ParticleSystem::AdvanceAll(1.f / 60.f, 1.f / 60.f);
        Draw(*cam);
    }
    EXPECT_FALSE(hit->GetGameObject().ActiveSelf());
}

TEST_F(DrawMerging, StaticBatchOfManyColoursIsOneDrawAndCastsFromItsShadowBatch) {
    Shape("Floor", Primitives::Plane({20.f, 20.f}), Lit({0.8f, 0.8f, 0.8f, 1.f}), {0, 0, 0})
        ->GetComponent<MeshRenderer>()
        ->SetCastShadows(false);
    GameObject* root = GameObject::Create("Shelf");
    for (int i = 0; i < 40; ++i) {
        Color c(0.1f + 0.02f * static_cast<float>(i), 0.3f, 0.9f - 0.02f * static_cast<float>(i), 1.f);
        GameObject* go = Shape("Box", Primitives::Shared(PrimitiveType::Box), Lit(c),
                               {-1.5f + 0.3f * static_cast<float>(i % 10), 0.15f, -1.f + 0.5f * static_cast<float>(i / 10)});
        go->GetTransform().SetLocalScale(Vector3(0.2f));
        go->GetTransform().SetParent(&root->GetTransform());
        // Half of them cast shadows.
        go->GetComponent<MeshRenderer>()->SetCastShadows(i % 2 == 0);
    }
    Sun({50.f, 0.f, 0.f});
    Camera* cam = MakeCamera({0, 10, 0}, {0, 0, 0}, 128, 128, {0.2f, 0.3f, 0.5f, 1.f});
    cam->GetTransform().SetEulerAngles({90, 0, 0});
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(2.f);
    RenderSystem::SetMergingEnabled(false);
    Picture apart = Draw(*cam);
    RenderSystem::SetMergingEnabled(true);
    EXPECT_EQ(StaticBatching::Combine(*root), 2); // drawn, and the casters' shadow-only batch
    Picture batched = Draw(*cam);
    Keep(batched, "static_colours");
    const RenderStats& st = RenderSystem::LastFrameStats();
    EXPECT_EQ(st.drawCalls, 1 + 1 + 1) << st.Describe(); // shadow batch, batch, floor
    EXPECT_EQ(st.shadowDrawCalls, 1);
    EXPECT_LT(Differing(apart, batched), 40);

    // Uploaded, the batches let their vertices go; a lost context gets them
    // back from the parts, and the picture is the same.
    std::vector<Mesh*> batches;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>())
        if (r->IsStaticBatch()) batches.push_back(r->DrawnMesh());
    ASSERT_EQ(batches.size(), 2u);
    for (Mesh* m : batches) EXPECT_FALSE(m->HoldsData());
    GraphicsDevice::OnContextDestroyed();
    GraphicsDevice::OnContextCreated();
    EXPECT_EQ(Differing(batched, Draw(*cam)), 0);
    for (Mesh* m : batches) {
        EXPECT_FALSE(m->HoldsData());
        EXPECT_EQ(static_cast<int>(m->Vertices().size()), m->VertexCount()); // read back on demand
        EXPECT_GT(m->VertexCount(), 0);
    }
}

} // namespace
