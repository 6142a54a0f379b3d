#pragma once
// Tests that draw: one offscreen GLES3 context for the whole test run
// (SDL's offscreen driver over Mesa), scenes built in code, pictures read
// back from render textures and compared by region with a tolerance.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/EngineTestFixture.h"

namespace testing_support {

struct Rgb {
    float r, g, b;
    float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!engine::Window::IsOpen()) engine::Window::Open(160, 160, true, "render tests");
        if (!engine::GraphicsDevice::IsReady()) GTEST_SKIP() << "no GLES3 context on this machine";
    }

    static std::shared_ptr<engine::Material> Lit(const engine::Color& c) {
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
        m->SetColor(c);
        return m;
    }
    static std::shared_ptr<engine::Material> Unlit(const engine::Color& c) {
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
        m->SetColor(c);
        return m;
    }
    static engine::GameObject* Shape(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                     std::shared_ptr<engine::Material> mat, const engine::Vector3& pos) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition(pos);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(mat));
        return go;
    }
    // A camera at `pos` looking at `target`, drawing into a w x h texture.
    static engine::Camera* MakeCamera(const engine::Vector3& pos, const engine::Vector3& target, int w, int h,
                                      const engine::Color& background = engine::Color::Black()) {
        engine::GameObject* go = engine::GameObject::Create("Camera");
        go->GetTransform().SetPosition(pos);
        go->GetTransform().LookAt(target);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->SetTargetTexture(std::make_shared<engine::RenderTexture>(w, h));
        cam->SetBackgroundColor(background);
        return cam;
    }
    static engine::Light* Sun(const engine::Vector3& euler, engine::LightShadows shadows = engine::LightShadows::Soft) {
        engine::GameObject* go = engine::GameObject::Create("Sun");
        go->GetTransform().SetEulerAngles(euler);
        auto* l = go->AddComponent<engine::Light>();
        l->SetShadows(shadows);
        return l;
    }

    // Draws the frame and reads back the camera's texture.
    engine::Picture Draw(engine::Camera& cam) {
        engine::RenderSystem::RenderFrame();
        engine::Picture p;
        p.width = cam.TargetTexture()->Width();
        p.height = cam.TargetTexture()->Height();
        p.rgba = cam.TargetTexture()->ReadPixels();
        return p;
    }
    // Mean colour (0..1) of the pixel box [x0, x1) x [y0, y1), y from the bottom.
    static Rgb Mean(const engine::Picture& p, int x0, int y0, int x1, int y1) {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
                r += px[0];
                g += px[1];
                b += px[2];
                ++n;
            }
        return {static_cast<float>(r / n / 255.0), static_cast<float>(g / n / 255.0), static_cast<float>(b / n / 255.0)};
    }
    static Rgb At(const engine::Picture& p, int x, int y) { return Mean(p, x, y, x + 1, y + 1); }
    // Saves the picture beside the test binary when TROLLEON_KEEP_PICTURES is set.
    static void Keep(const engine::Picture& p, const std::string& name) {
        if (std::getenv("TROLLEON_KEEP_PICTURES"))
            engine::Screenshot::WritePng(std::string(TROLLEON_BINARY_DIR) + "/" + name + ".png", p);
    }
};

} // namespace testing_support
