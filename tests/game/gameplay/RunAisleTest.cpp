// The run on a small aisle built from the shipped templates: shelves stocked
// by the bootstrap, the runner launched on the track and steered with a
// finger, products flying onto the pile. Draws the scene for a look.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "game/gameplay/pile/PileElement.h"
#include "game/gameplay/pile/PlayerCart.h"
#include "game/gameplay/player/PlayerCharacter.h"
#include "game/gameplay/shelves/CollectableProduct.h"
#include "game/gameplay/shelves/ProductShelfBootstrap.h"
#include "game/gameplay/shelves/ShelfStock.h"
#include "game/gameplay/track/PlayerMovement.h"
#include "game/gameplay/track/PlayerTrack.h"
#include "game/services/Sound.h"
#include "tests/engine/render/RenderTestFixture.h"

using namespace engine;
using namespace game;

namespace {

class RunAisle : public testing_support::RenderTest {
protected:
    void Load() {
        Resources::SetRoot(TROLLEON_TEST_RESOURCES);
        ASSERT_TRUE(Layers::DefineFromResources());
        game::Sound::Init();
        std::string file = std::string(TROLLEON_TEST_FIXTURES) + "/resources/Gameplay/RunAisle.scene.json";
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        for (GameObject* root : ObjectLoader::LoadSceneObjects(file, bytes)) MoveToScene(*root, SceneManager::ActiveScene());
        Frame();
        player = SceneManager::FindObjectOfType<PlayerCharacter>();
        track = SceneManager::FindObjectOfType<PlayerTrack>();
        ASSERT_TRUE(player && track);
    }
    // Holds the finger down and drags it by `dx` pixels over a few frames.
    void Drag(float dx) {
        Vector2 p(Screen::Width() * 0.5f, Screen::Height() * 0.3f);
        Input::InjectPointerDown(p);
        Frame();
        for (int i = 1; i <= 6; ++i) {
            Input::InjectPointerMove(p + Vector2(dx * i / 6.f, 0.f));
            Frame();
        }
        Input::InjectPointerUp(p + Vector2(dx, 0.f));
        Frame();
    }
    PlayerCharacter* player = nullptr;
    PlayerTrack* track = nullptr;
};

TEST_F(RunAisle, StockedShelvesFeedThePileOfASteeredRun) {
    Load();
    auto* bootstrap = SceneManager::FindObjectOfType<ProductShelfBootstrap>();
    ASSERT_NE(bootstrap, nullptr);
    ASSERT_NE(bootstrap->StaticObjectRoot(), nullptr);
    EXPECT_EQ(bootstrap->StaticObjectRoot()->Name(), "Static products");
    // Three stocked patterns of collectables: 10 apples, 16 oranges, 12 cereal
    // boxes, waiting in their shelves' stock: only those near the runner are
    // objects yet.
    size_t collectables = 0;
    for (const auto& stock : bootstrap->Stocks())
        for (const auto& slot : stock->Slots()) collectables += slot.collectable ? 1 : 0;
    EXPECT_EQ(collectables, 38u);
    EXPECT_LT(SceneManager::FindObjectsOfType<CollectableProduct>().size(), 10u);

    player->Launch(*track);
    Frames(20);
    Drag(-Screen::Width() * 0.5f); // all the way left, under the apples
    Frames(50);
    Drag(Screen::Width() * 1.0f); // across to the oranges on the right
    Frames(90);

    PlayerCart* cart = player->Cart();
    ASSERT_NE(cart, nullptr);
    EXPECT_GE(player->CollectedProductsScore(), 15); // most apples and most oranges
    EXPECT_EQ(cart->VisibleProductsCount() + cart->HiddenProductsCount(), player->CollectedProductsScore());
    EXPECT_GT(player->Movement()->PathPercentage(), 0.4);

    Camera* cam = MakeCamera({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 360, 640, {0.93f, 0.95f, 0.97f, 1.f});
    cam->SetFieldOfView(55.f);
    Transform& target = *player->CameraTarget();
    Vector3 centre(0.f, target.Position().y, target.Position().z);
    cam->GetTransform().SetPosition(centre + Vector3(0.f, 3.4f, -4.6f));
    cam->GetTransform().LookAt(centre + Vector3(0.f, 0.4f, 2.f));
    Picture p = Draw(*cam);
    Keep(p, "test_aisle_run");
    // Three corridors: 38 live collectables, the knock-offs beside them and
    // some 300 decorations, drawn in batches rather than one by one.
    EXPECT_LT(RenderSystem::LastFrameStats().drawCalls, 250) << RenderSystem::LastFrameStats().Describe();
    // The shelves of the second corridor, seen from the aisle.
    cam->GetTransform().SetPosition({-0.8f, 1.5f, 9.f});
    cam->GetTransform().LookAt({2.5f, 0.9f, 14.f});
    Keep(Draw(*cam), "test_aisle_shelves");
    // Shining cereal boxes still waiting on the left of the third corridor.
    cam->GetTransform().SetPosition({0.6f, 1.3f, 18.5f});
    cam->GetTransform().LookAt({-2.6f, 0.9f, 22.5f});
    Keep(Draw(*cam), "test_aisle_collectables");
    // The runner and its pile from the front.
    Vector3 runner = player->Movement()->CharacterTransform()->Position();
    cam->GetTransform().SetPosition(runner + Vector3(-2.2f, 2.2f, 4.5f));
    cam->GetTransform().LookAt(runner + Vector3(0.f, 1.3f, 0.5f));
    Keep(Draw(*cam), "test_aisle_runner");
}

} // namespace
