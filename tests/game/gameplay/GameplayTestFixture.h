#pragma once
// A level-like world for the run's pieces: the game's built resources plus
// the small test templates of tests/fixtures/resources/TestGameplay (a runner with
// a cart, its pile element, a product), the game's layers, the sound effects,
// a ground plane on the "Ground" layer. Frames are 0.02 s: one physics step each.
#include <filesystem>
#include <string>
#include <vector>


#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/pile/PlayerCart.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/gameplay/shelves/CollectableProduct.h"
#include "game/services/Sound.h"
#include "tests/engine/EngineTestFixture.h"

namespace testing_support {

class GameplayTest : public EngineTest {
protected:
    static constexpr float STEP = 0.02f;

    void SetUp() override {
        EngineTest::SetUp();
        namespace fs = std::filesystem;
        _root = DataDir() / "resources";
        fs::create_directories(_root);
        for (const auto& e : fs::directory_iterator(TROLLEON_TEST_RESOURCES))
            fs::create_directory_symlink(e.path(), _root / e.path().filename());
        fs::create_directory_symlink(fs::path(TROLLEON_TEST_FIXTURES) / "resources" / "TestGameplay", _root / "TestGameplay");
        engine::Resources::SetRoot(_root.string());
        ASSERT_TRUE(engine::Layers::DefineFromResources());
        engine::Random::InitState(7);
        game::Sound::Init();
        ground = engine::GameObject::Create("Floor");
        ground->SetLayer(engine::Layers::NameToLayer("Ground"));
        ground->GetTransform().SetPosition({0.f, 0.f, 0.f});
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->SetSize({40.f, 1.f, 80.f});
        box->SetCenter({0.f, -0.5f, 0.f});
    }

    void Step(int n = 1) { Frames(n, STEP); }

    engine::GameObject* Spawn(const std::string& path, const engine::Vector3& at,
                              const engine::Quaternion& rotation = engine::Quat::Identity()) {
        engine::GameObject* tpl = engine::Resources::LoadTemplate(path);
        if (!tpl) {
            std::string errors;
            for (const auto& [level, text] : logged) errors += text + "\n";
            ADD_FAILURE() << path << " did not load:\n" << errors;
            throw std::runtime_error("missing template " + path);
        }
        return engine::Instantiate(*tpl, at, rotation);
    }

    // The test runner at `at`, facing +z, carrying `products` seated products.
    game::PlayerCharacter* Runner(const engine::Vector3& at, int products = 0) {
        engine::GameObject* go = Spawn("TestGameplay/TestRunner", at);
        auto* character = go->GetComponent<game::PlayerCharacter>();
        Step(); // Start: the cart subscribes to its runner
        for (int i = 0; i < products; ++i) Collect(*character);
        Step(60); // flights into the pile are over
        return character;
    }

    game::CollectableProduct* Collect(game::PlayerCharacter& character) {
        engine::Vector3 beside = character.GetTransform().Position() + engine::Vector3(0.8f, 1.2f, 0.f);
        auto* product = Spawn("TestGameplay/TestProduct", beside)->GetComponent<game::CollectableProduct>();
        product->Interact(character);
        return product;
    }

    // Walks the runner along +z by `distance`, the way its track would move it.
    void Walk(game::PlayerCharacter& character, float distance, float speed = 6.f) {
        engine::Transform& t = character.GetTransform();
        float moved = 0.f;
        while (moved < distance) {
            float d = std::min(speed * STEP, distance - moved);
            t.SetPosition(t.Position() + engine::Vector3(0.f, 0.f, d));
            moved += d;
            Step();
        }
    }

    static bool AnyPlaying(const std::string& name, int variations) {
        for (int k = 1; k < variations; ++k)
            if (game::Sound::IsPlaying(name + std::to_string(k))) return true;
        return false;
    }

    engine::GameObject* ground = nullptr;

private:
    std::filesystem::path _root;
};

} // namespace testing_support
