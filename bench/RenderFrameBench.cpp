// Frame cost of a synthetic supermarket aisle: 10,000 decorative products on
// inactive shelves, 300 live products and 30 products on the cart's pile,
// drawn offscreen by one perspective camera with the sun's shadows.
//   Arg 1: as the game draws it (static batching of the decorative products,
//          instanced pooled materials); Arg 0: every product on its own.
// Counters: draw calls, triangles and instances per frame. BM_AisleCull times
// culling, collecting and sorting (our CPU side); BM_AisleSubmit adds the GL
// calls (on Mesa's llvmpipe these include vertex processing, done by the
// driver on the calling thread) with the GPU work flushed outside the timing;
// BM_AisleFrame times the whole offscreen frame.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatching.h"

using namespace engine;

namespace {

struct Aisle {
    Camera* camera = nullptr;
};

GameObject* Put(const std::string& name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat,
                const Vector3& pos, const Vector3& scale, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(pos);
    go->GetTransform().SetLocalScale(scale);
    if (parent) go->GetTransform().SetParent(parent);
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    return go;
}

Aisle Build(bool batched) {
    SceneManager::Reset();
    World::Instance().Clear();
    RenderSystem::SetInstancingEnabled(batched);
    RenderSettings::Current().fog = true;
    RenderSettings::Current().fogStart = 30.f;
    RenderSettings::Current().fogEnd = 90.f;

    // Low-detail products, as small shelf items are modelled.
    std::shared_ptr<Mesh> meshes[] = {Primitives::Shared(PrimitiveType::Box), Primitives::Cylinder(0.5f, 1.f, 10),
                                      Primitives::RoundedBox(Vector3(1.f), 0.15f, 1), Primitives::Sphere(0.5f, 10)};
    std::vector<std::shared_ptr<Material>> products;
    const Color colours[] = {{0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.7f, 0.3f, 1}, {0.3f, 0.5f, 0.9f, 1}, {0.95f, 0.8f, 0.3f, 1}};
    for (const Color& c : colours) {
        auto m = std::make_shared<Material>(ShaderKind::Lit);
        m->SetColor(c);
        m->SetEnableInstancing(true); // the pooled copies of the shelves
        products.push_back(m);
    }
    auto shelfMat = std::make_shared<Material>(ShaderKind::Lit);
    shelfMat->SetColor({0.85f, 0.85f, 0.8f, 1});
    auto floorMat = std::make_shared<Material>(ShaderKind::Lit);
    floorMat->SetColor({0.7f, 0.72f, 0.75f, 1});

    Put("Floor", Primitives::Plane({12.f, 220.f}, 1), floorMat, {0, 0, 100}, Vector3(1.f), nullptr);
    GameObject* statics = GameObject::Create("Static products");
    // Two shelf walls, 3 boards high, 200 units long.
    const float LENGTH = 200.f;
    for (int side = -1; side <= 1; side += 2)
        for (int level = 0; level < 3; ++level)
            Put("Shelf", Primitives::Shared(PrimitiveType::Box), shelfMat, {side * 3.f, 0.4f + level * 0.7f, LENGTH / 2.f},
                {1.f, 0.06f, LENGTH}, statics ? &statics->GetTransform() : nullptr);
    // 10,000 decorative products: 2 sides x 3 levels x 1,667 slots (0.12 apart).
    int made = 0;
    for (int slot = 0; made < 10000; ++slot)
        for (int side = -1; side <= 1 && made < 10000; side += 2)
            for (int level = 0; level < 3 && made < 10000; ++level, ++made) {
                int k = (slot + level + side) & 3;
                Put("Product", meshes[k], products[static_cast<size_t>(k)],
                    {side * 3.f, 0.55f + level * 0.7f, slot * 0.12f}, Vector3(0.1f, 0.22f, 0.1f), &statics->GetTransform())
                    ->GetComponent<MeshRenderer>()
                    ->SetCastShadows(false);
            }
    // 300 live products on the active shelves nearer the middle of the aisle.
    for (int i = 0; i < 300; ++i) {
        int k = i & 3;
        Put("Live", meshes[k], products[static_cast<size_t>(k)], {(i & 1 ? 2.3f : -2.3f), 0.55f + (i % 3) * 0.7f, 5.f + i * 0.6f},
            Vector3(0.15f, 0.25f, 0.15f), nullptr);
    }
    // The cart and its pile of 30.
    Put("Cart", Primitives::Shared(PrimitiveType::RoundedBox), shelfMat, {0, 0.5f, 6.f}, {0.8f, 0.6f, 1.2f}, nullptr);
    for (int i = 0; i < 30; ++i) {
        float a = i * 0.7f;
        Put("Pile", meshes[i & 3], products[static_cast<size_t>(i & 3)], {std::sin(a) * 0.3f, 0.9f + i * 0.08f, 6.f + std::cos(a) * 0.3f},
            Vector3(0.15f, 0.25f, 0.15f), nullptr);
    }
    if (batched) StaticBatching::Combine(*statics);

    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({50.f, 30.f, 0.f});
    sun->AddComponent<Light>()->SetShadowResolution(2048);
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->GetTransform().SetPosition({0, 3.f, 1.f});
    camGo->GetTransform().SetEulerAngles({20.f, 0.f, 0.f});
    Aisle a;
    a.camera = camGo->AddComponent<Camera>();
    a.camera->SetFarClipPlane(120.f);
    return a;
}

bool Context() {
    if (!Window::IsOpen()) Window::Open(405, 720, true, "bench");
    return GraphicsDevice::IsReady();
}

void Report(benchmark::State& state) {
    const RenderStats& s = RenderSystem::LastFrameStats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["shadowDraws"] = s.shadowDrawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["instances"] = s.instances;
    state.counters["visible"] = s.visibleRenderers;
}

void BM_AisleSubmit(benchmark::State& state) {
    if (!Context()) {
        state.SkipWithError("no GLES3 context");
        return;
    }
    Aisle a = Build(state.range(0) != 0);
    RenderSystem::RenderFrame();
    glFinish();
    float z = 1.f;
    for (auto _ : state) {
        z = z > 60.f ? 1.f : z + 0.1f; // the camera moves down the aisle
        a.camera->GetTransform().SetPosition({0, 3.f, z});
        RenderSystem::RenderFrame();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Report(state);
    SceneManager::Reset();
    World::Instance().Clear();
}

void BM_AisleCull(benchmark::State& state) {
    if (!Context()) {
        state.SkipWithError("no GLES3 context");
        return;
    }
    Aisle a = Build(state.range(0) != 0);
    float z = 1.f;
    size_t items = 0;
    for (auto _ : state) {
        z = z > 60.f ? 1.f : z + 0.1f;
        a.camera->GetTransform().SetPosition({0, 3.f, z});
        items = RenderSystem::CollectForBenchmark(*a.camera);
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
    SceneManager::Reset();
    World::Instance().Clear();
}

void BM_AisleFrame(benchmark::State& state) {
    if (!Context()) {
        state.SkipWithError("no GLES3 context");
        return;
    }
    Aisle a = Build(state.range(0) != 0);
    float z = 1.f;
    for (auto _ : state) {
        z = z > 60.f ? 1.f : z + 0.1f;
        a.camera->GetTransform().SetPosition({0, 3.f, z});
        RenderSystem::RenderFrame();
        glFinish();
    }
    Report(state);
    SceneManager::Reset();
    World::Instance().Clear();
}

} // namespace

BENCHMARK(BM_AisleCull)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AisleSubmit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AisleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
