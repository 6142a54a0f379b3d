// The game's particle effects as shipped templates: each one spawned where
// something happens shows particles at once; the one-shots clean up after
// themselves, the product shine keeps going.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;

namespace {

class EffectTemplates : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(TROLLEON_TEST_RESOURCES);
    }
};

TEST_F(EffectTemplates, EachEffectShowsAtOnceAndOneShotsGoAway) {
    struct Case {
        const char* path;
        int systems;
        bool oneShot;
    } cases[] = {{"Effects/ProductShine", 1, false}, {"Effects/Hit", 1, true},     {"Effects/Explosion", 3, true},
                 {"Effects/CoinVanish", 1, true},    {"Effects/Purchase", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* tpl = Resources::LoadTemplate(c.path);
        ASSERT_NE(tpl, nullptr);
        Ref<GameObject> fx = Instantiate(*tpl, Vector3(2, 1, 3), Quaternion(1, 0, 0, 0));
        auto systems = fx->GetComponentsInChildren<ParticleSystem>();
        ASSERT_EQ(static_cast<int>(systems.size()), c.systems);
        Frames(6); // a tenth of a second
        for (ParticleSystem* ps : systems) {
            EXPECT_GT(ps->ParticleCount(), 0) << ps->GetGameObject().Name();
            // Near where it was spawned, not at the origin.
            EXPECT_LT(Vec3::Distance(ps->WorldBounds().center, Vector3(2, 1, 3)), 1.5f);
        }
        Frames(180); // three seconds
        EXPECT_EQ(!fx, c.oneShot);
        if (fx) {
            EXPECT_GT(fx->GetComponent<ParticleSystem>()->ParticleCount(), 0);
            World::Destroy(fx.Get());
            Frame();
        }
    }
    // Held back and then set off as a whole: every part of the explosion goes.
    GameObject* fx = Instantiate(*Resources::LoadTemplate("Effects/Explosion"));
    auto* root = fx->GetComponent<ParticleSystem>();
    root->StopWithChildren(true);
    auto parts = fx->GetComponentsInChildren<ParticleSystem>();
    for (ParticleSystem* ps : parts) EXPECT_FALSE(ps->IsAlive());
    Frames(30);
    root->PlayWithChildren();
    Frames(6);
    for (ParticleSystem* ps : parts) EXPECT_GT(ps->ParticleCount(), 0) << ps->GetGameObject().Name();
}

} // namespace
