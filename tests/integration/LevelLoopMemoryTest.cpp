// Levels played one after another must not pile up objects outside the level
// scene: whatever a level adds to the main scene, the windows or the pools is
// gone or reused when the next level comes.
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/autoplay/AutoplayBot.h"
#include "tests/integration/GameBootFixture.h"

using namespace game;

namespace {

class LevelLoopMemoryTest : public testing_support::GameBootTest {
protected:
    static size_t ObjectsIn(const engine::Scene& scene) {
        size_t n = 0;
        for (engine::GameObject* root : scene.RootObjects()) n += root->GetComponentsInChildren<engine::Transform>(true).size();
        return n;
    }
    // Objects of the loaded scenes but the level's (templates loaded for the
    // run are not counted: they are a cache, filled once per kind).
    static size_t ObjectsBesideTheLevel(const Level& level) {
        size_t n = ObjectsIn(engine::SceneManager::DontDestroyOnLoadScene());
        for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) {
            engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
            if (scene && scene != level.SceneInfo()) n += ObjectsIn(*scene);
        }
        return n;
    }
};

TEST_F(LevelLoopMemoryTest, ObjectsBesideTheLevelStayFlatOverLevels) {
    Boot();
    auto* bot = engine::GameObject::Create("Bot");
    engine::SceneManager::DontDestroyOnLoad(bot);
    bot->AddComponent<AutoplayBot>();
    std::vector<size_t> counts;
    const Level* seen = nullptr;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(RunUntil([&] { return Level::Current() && Level::Current() != seen && Visible<MainWindow>(); }, 60 * 240))
            << "level " << i << " did not come";
        seen = Level::Current();
        counts.push_back(ObjectsBesideTheLevel(*seen));
    }
    // The first levels warm the pools up; after that nothing accumulates.
    EXPECT_EQ(counts[5], counts[2]);
}

} // namespace
