#pragma once
// Objects of the run made from the small templates in
// tests/fixtures/resources/Gameplay: a runner with its cart and hands, a
// collectable and a throwable product, a shelf on a 10-unit spline.
#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "game/gameplay/pile/PileElement.h"
#include "game/gameplay/pile/PlayerCart.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/gameplay/shelves/CollectableProduct.h"
#include "game/services/Sound.h"
#include "tests/engine/EngineTestFixture.h"

namespace testing_support {

class RunTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The run plays its sounds through the game's effects list.
        engine::Resources::SetRoot(TROLLEON_TEST_RESOURCES);
        game::Sound::Init();
        engine::Resources::SetRoot(TROLLEON_TEST_FIXTURES "/resources");
    }
    template <class T = engine::GameObject>
    T* Spawn(const std::string& path, const engine::Vector3& at = engine::Vector3(0.f)) {
        engine::GameObject* tpl = engine::Resources::LoadTemplate(path);
        EXPECT_NE(tpl, nullptr) << path;
        if (!tpl) return nullptr;
        engine::GameObject* go = engine::Instantiate(*tpl);
        go->GetTransform().SetPosition(at);
        if constexpr (std::is_same_v<T, engine::GameObject>) return go;
        else return go->GetComponent<T>();
    }
    game::PlayerCharacter* SpawnRunner() {
        auto* runner = Spawn<game::PlayerCharacter>("Gameplay/Runner");
        Frame(); // Start: the cart subscribes, the hands take their rest poses
        return runner;
    }
    game::CollectableProduct* Product(const engine::Vector3& at = {2.f, 1.f, 1.f}) {
        return Spawn<game::CollectableProduct>("Gameplay/Product", at);
    }
    // Collects `n` new products into the runner's cart, each flying from beside it.
    std::vector<game::CollectableProduct*> Collect(game::PlayerCharacter& runner, int n) {
        std::vector<game::CollectableProduct*> out;
        for (int i = 0; i < n; ++i) {
            auto* p = Product();
            p->Interact(runner);
            out.push_back(p);
        }
        return out;
    }
    void Settle() { Frames(60); } // longer than any flight
};

} // namespace testing_support
