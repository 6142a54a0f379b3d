// Hot paths of the engine core: the update pass over many behaviours,
// copying a template, and resuming routines.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace bench_core {

// Does one multiply and one add per update, so the update benchmark mostly measures the cost of
// reaching each behaviour.
class Spinner : public engine::Behaviour {
    ENGINE_TYPE(Spinner)
public:
    // Only speed is registered here; angle is running state that reflection is not told about.
    static void Reflect(engine::Reflector& r) { r.Field("speed", &Spinner::speed); }
    float speed = 1.f;
    float angle = 0.f;

protected:
    void Update() override { angle += speed * engine::Time::DeltaTime(); }
};
ENGINE_COMPONENT(Spinner, engine::Behaviour)

void Reset() {
    // Routines stop before the scene and world are emptied, so none is left waiting on objects
    // that are gone.
    engine::Routines::StopAll();
    engine::SceneManager::Reset();
    engine::World::Instance().Clear();
}

static void BM_UpdatePass(benchmark::State& state) {
    Reset();
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("S")->AddComponent<Spinner>();
    auto& w = engine::World::Instance();
    // Start work is done once here; otherwise it could fall into the timed update passes.
    w.RunStarts();
    for (auto _ : state) {
        engine::Time::BeginFrame(1.f / 60.f);
        w.RunUpdate();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Reset();
}
BENCHMARK(BM_UpdatePass)->Arg(1000)->Arg(10000);

static void BM_InstantiateTree(benchmark::State& state) {
    Reset();
    engine::GameObject* tpl = engine::GameObject::CreateTemplate("Shelf");
    // With the root, the template tree has 21 objects and 20 Spinners, which is the size of each
    // copy.
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* c = engine::GameObject::CreateTemplate("Product");
        c->AddComponent<Spinner>();
        c->GetTransform().SetParent(&tpl->GetTransform(), false);
    }
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(*tpl);
        // Destroying the copy at once keeps the world from growing between iterations; the
        // reported time therefore covers both the copying and the destruction.
        engine::World::DestroyImmediate(copy);
    }
    Reset();
}
BENCHMARK(BM_InstantiateTree);

static engine::Routine Waiter() {
    // Never returns, so the number of live routines stays constant and every tick has the same
    // work.
    for (;;) co_await engine::NextFrame();
}

static void BM_RoutineTick(benchmark::State& state) {
    Reset();
    for (int i = 0; i < state.range(0); ++i) engine::Routines::Start(Waiter());
    for (auto _ : state) {
        engine::Time::BeginFrame(1.f / 60.f);
        engine::Routines::Tick();
    }
    // Counts one item per routine and tick: 1,000 per iteration with the argument below.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Reset();
}
BENCHMARK(BM_RoutineTick)->Arg(1000);

} // namespace bench_core
