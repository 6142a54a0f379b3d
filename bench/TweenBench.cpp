// Frame cost of the motion toolkit: a thousand running tweens stepped per
// frame, and spline evaluation by arc length.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/spline/SplinePath.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// 1,000 endless yoyo tweens: 500 moves of transforms, 500 float values.
void BM_Tweens1000PerFrame(benchmark::State& state) {
    std::vector<GameObject*> objects;
    // Sized once and not resized afterwards: the getter and setter lambdas below keep raw pointers
    // into this buffer, which a reallocation would leave dangling.
    std::vector<float> values(500, 0.f);
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("Mover");
        objects.push_back(go);
        Tweens::Move(go->GetTransform(), Vector3(static_cast<float>(i), 1, 0), 1.f).SetLoops(-1, LoopType::Yoyo);
        // The lambdas capture this pointer by value, so they stay valid after the loop variable is
        // gone; capturing v by reference would not.
        float* v = &values[static_cast<size_t>(i)];
        Tweens::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.f, 0.5f)
            .SetEase(Ease::InOutCubic)
            .SetLoops(-1, LoopType::Yoyo);
    }
    // Game time advances by a fixed 1/60 s per iteration however long the update takes, so the
    // tweens' progress does not depend on the machine's speed.
    for (auto _ : state) {
        Time::BeginFrame(1.f / 60.f);
        TweenManager::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    }
    state.counters["tweens"] = TweenManager::ActiveCount();
    // The tweens go first, while the transforms and floats they point to still exist; the count
    // above has to be read before this.
    TweenManager::Clear();
    World::Instance().Clear();
}
BENCHMARK(BM_Tweens1000PerFrame);

// 100 sequences of 10 steps each (a thousand nested tweens).
void BM_Sequences100x10PerFrame(benchmark::State& state) {
    std::vector<float> values(1000, 0.f);
    for (int s = 0; s < 100; ++s) {
        Sequence seq = Tweens::NewSequence();
        for (int k = 0; k < 10; ++k) {
            // Gives each nested tween a float of its own: sequence 3, step 4 uses values[34], and
            // the last one uses values[999].
            float* v = &values[static_cast<size_t>(s * 10 + k)];
            seq.Append(Tweens::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.f, 0.1f));
        }
        // Ten steps of 0.1 s make a pass of about one second, or 60 frames; endless looping keeps
        // all 100 sequences busy however many iterations are run.
        seq.SetLoops(-1);
    }
    for (auto _ : state) {
        Time::BeginFrame(1.f / 60.f);
        TweenManager::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    }
    TweenManager::Clear();
}
BENCHMARK(BM_Sequences100x10PerFrame);

void BM_SplineEvaluate(benchmark::State& state) {
    GameObject* go = GameObject::Create("Track");
    auto* path = go->AddComponent<SplinePath>();
    std::vector<SplinePoint> pts;
    // Makes a zigzag: x alternates between 0 and 3 while z grows by 10, so the points run from (0,
    // 0, 0) to (3, 0, 490).
    for (int i = 0; i < 50; ++i)
        pts.push_back({Vector3(static_cast<float>(i % 2) * 3.f, 0, static_cast<float>(i) * 10.f), 1.f, Vec3::up});
    path->SetPoints(pts);
    double p = 0.0;
    for (auto _ : state) {
        // Sweeps the path in about a thousand evaluations and then starts over, so the timing
        // averages over its whole length instead of one spot.
        p += 0.001;
        if (p > 1.0) p = 0.0;
        benchmark::DoNotOptimize(path->Evaluate(p));
    }
    World::Instance().Clear();
}
BENCHMARK(BM_SplineEvaluate);

} // namespace
