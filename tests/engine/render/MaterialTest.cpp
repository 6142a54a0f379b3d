/*
 * Checks how render assets get from data files into live objects: materials, textures and
 * templates are loaded by path through Resources, or single JSON values are fed straight to
 * FieldCodec. Loading by path hands out one cached object per asset, so many checks compare
 * pointers to prove sharing and then edit a copy to prove the original stays untouched. Bad input
 * is followed down two routes: a load by path gives null and a log line, while a direct read
 * throws. The last test watches the renderer list grow and shrink as a component is switched,
 * deactivated and destroyed. Nothing here draws a picture.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/LayerMask.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;

class RenderAssets : public testing_support::EngineTest {};

TEST_F(RenderAssets, MaterialFileReadsEverySetting) {
    auto m = Resources::LoadShared<Material>("Render/Label");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Shader(), ShaderKind::Unlit);
    // Colour channels are bytes over 255, so 128 gives 0.50196 and not 0.5; the 1e-6 tolerance is
    // tight enough to tell the two apart.
    EXPECT_NEAR(m->GetColor().g, 128.f / 255.f, 1e-6f);
    EXPECT_NEAR(m->GetColor().a, 128.f / 255.f, 1e-6f);
    ASSERT_NE(m->MainTexture(), nullptr);
    EXPECT_EQ(m->MainTexture()->Width(), 4);
    EXPECT_EQ(m->TextureScale(), Vector2(2, 1));
    EXPECT_EQ(m->Blend(), BlendMode::Alpha);
    EXPECT_TRUE(m->IsTransparent());
    EXPECT_FALSE(m->DepthWrite());                 // transparent default
    EXPECT_EQ(m->RenderQueue(), Material::QUEUE_TRANSPARENT);
    EXPECT_EQ(m->Cull(), CullMode::Off);
    EXPECT_TRUE(m->EnableInstancing());
    EXPECT_TRUE(m->VertexColors());
    // Cached: the same object for every user.
    EXPECT_EQ(Resources::LoadShared<Material>("Render/Label"), m);
}

TEST_F(RenderAssets, DamagedMaterialIsReportedWithFileAndSetting) {
    // A damaged file does not throw out of the loader: the caller gets null, and the reason is
    // found only in the log.
    EXPECT_EQ(Resources::LoadShared<Material>("Render/BadBlend"), nullptr);
    EXPECT_TRUE(LoggedContains("Render/BadBlend.material.json"));
    EXPECT_TRUE(LoggedContains("/blend: expected one of \"opaque\", \"alpha\", \"additive\", \"premultiplied\""));
}

TEST_F(RenderAssets, CopiesAreIndependentAndShareTheTexture) {
    auto src = Resources::LoadShared<Material>("Render/Label");
    ASSERT_NE(src, nullptr);
    auto copy = src->Copy();
    EXPECT_NE(copy, src);
    // Pointer equality: the copy refers to the same texture object, so copying a material
    // duplicates no pixels.
    EXPECT_EQ(copy->MainTexture(), src->MainTexture());
    EXPECT_EQ(copy->Shader(), src->Shader());
    EXPECT_EQ(copy->Blend(), src->Blend());
    EXPECT_EQ(copy->RenderQueue(), src->RenderQueue());
    EXPECT_EQ(copy->GetColor(), src->GetColor());
    // The edits come after the equality checks above, which would otherwise compare changed
    // values. Both must be real changes: the file switches instancing on, and its colour must not
    // be black already.
    copy->SetColor(Color::Black());
    copy->SetEnableInstancing(false);
    EXPECT_NE(src->GetColor(), Color::Black());
    EXPECT_TRUE(src->EnableInstancing());
}

TEST_F(RenderAssets, RendererInstanceMaterialLeavesTheSharedOneAlone) {
    auto shared = Resources::LoadShared<Material>("Render/Shelf");
    GameObject* go = GameObject::Create("Box");
    go->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Shared(PrimitiveType::Box));
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(shared);
    // The first call copies the shared material and puts the copy in the renderer's slot, which is
    // why SharedMaterial() returns the copy further down.
    auto own = r->GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(r->GetMaterial(), own); // made once
    own->SetColor(Color::White());
    // This relies on the shelf material not being white in its file; if it were, the check would
    // fail even with the two kept apart.
    EXPECT_NE(shared->GetColor(), Color::White());
    EXPECT_EQ(r->SharedMaterial(), own);

    // A shade over the model takes every slot, the own copy included; asking
    // for an own material afterwards copies the shade, not the old one.
    auto shade = std::make_shared<Material>(ShaderKind::Unlit);
    // The own copy sits in the middle slot here, not the first. GetMaterial() looks at slot 0,
    // finds the shared material there and has to make a fresh copy.
    r->SetSharedMaterials({shared, own, shared});
    EXPECT_NE(r->GetMaterial(), shared); // a shared first slot is copied again, never edited
    r->ReplaceMaterials(shade);
    // Replacing keeps the slot count: three materials went in, so three slots must come out, all
    // holding the one shade.
    ASSERT_EQ(r->SharedMaterials().size(), 3u);
    for (const auto& m : r->SharedMaterials()) EXPECT_EQ(m, shade);
    auto copy = r->GetMaterial();
    EXPECT_NE(copy, shade);
    EXPECT_EQ(copy->Shader(), ShaderKind::Unlit);
}

TEST_F(RenderAssets, PngLoadsBottomRowFirstAndBrokenFilesAreRefused) {
    auto t = Resources::LoadShared<Texture2D>("Render/Swatches");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 4);
    EXPECT_EQ(t->Height(), 2);
    // The file's top row (red, green, blue, white) is row 1 in GL order.
    EXPECT_EQ(t->GetPixel(0, 1), Color(1, 0, 0, 1));
    // Column 2 of the file's top row is blue, which also shows that columns run left to right
    // while the rows are flipped.
    EXPECT_EQ(t->GetPixel(2, 1), Color(0, 0, 1, 1));
    EXPECT_NEAR(t->GetPixel(0, 0).a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(Resources::LoadShared<Texture2D>("Render/Broken"), nullptr);
    EXPECT_TRUE(LoggedContains("Render/Broken.png"));
    // Three bytes are too short even for the PNG signature. Decoding from memory throws, unlike
    // the load by path above, which returns null and logs.
    const uint8_t junk[] = {1, 2, 3};
    EXPECT_THROW(Texture2D::FromPng(junk), FormatException);
}

TEST_F(RenderAssets, TemplateBuildsRenderComponentsFromData) {
    GameObject* tpl = Resources::LoadTemplate("Render/Shelf");
    ASSERT_NE(tpl, nullptr);
    GameObject* shelf = Instantiate(*tpl);
    auto* mf = shelf->GetComponent<MeshFilter>();
    auto* mr = shelf->GetComponent<MeshRenderer>();
    ASSERT_TRUE(mf && mr);
    EXPECT_NEAR(mf->SharedMesh()->GetBounds().Size().x, 2.f, 1e-4f);
    // Pointer equality again: the template's material reference resolves through the same cache as
    // a direct load, so editing the shared material would reach every shelf.
    EXPECT_EQ(mr->SharedMaterial(), Resources::LoadShared<Material>("Render/Shelf"));
    EXPECT_EQ(mr->SharedMaterials().size(), 1u);
    EXPECT_FALSE(mr->CastShadows());
    EXPECT_TRUE(mr->ReceiveShadows());

    auto* sprite = shelf->GetComponentInChildren<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Sprite(), Resources::LoadShared<Texture2D>("Render/Swatches"));
    EXPECT_EQ(sprite->Size(), Vector2(0.2f, 0.1f));

    auto* ps = shelf->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->IsPlaying());           // plays on awake
    // No frame runs between Instantiate and this check, so the 12 particles must have been emitted
    // while the copy was being made.
    EXPECT_EQ(ps->ParticleCount(), 12);     // the burst at time 0

    auto* cam = shelf->GetComponentInChildren<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->Orthographic());
    ASSERT_NE(cam->TargetTexture(), nullptr);
    EXPECT_EQ(cam->TargetTexture()->Width(), 64);
    // The layer name resolves to bit 5, so the mask is 32 and this camera draws that layer alone.
    EXPECT_EQ(cam->CullingMask().value, 1 << 5); // "UI"
    EXPECT_EQ(cam->ClearFlags(), CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->BackgroundColor().a, 0.f);
    // Copies of the template share meshes and materials.
    GameObject* second = Instantiate(*tpl);
    EXPECT_EQ(second->GetComponent<MeshFilter>()->SharedMesh(), mf->SharedMesh());
    EXPECT_EQ(second->GetComponent<MeshRenderer>()->SharedMaterial(), mr->SharedMaterial());
}

TEST_F(RenderAssets, BadRenderFieldFormsNameTheValue) {
    struct Case {
        const char* json;
        const char* message;
        // A plain function pointer lets cases for different field types share one table; the
        // lambdas convert to it because they capture nothing.
        void (*read)(const nlohmann::json&, LoadContext&);
    } cases[] = {
        {R"(["Default", "NoSuchLayer"])", "/1: unknown layer \"NoSuchLayer\"",
         [](const nlohmann::json& j, LoadContext& c) { LayerMask m; FieldCodec<LayerMask>::Read(m, j, c); }},
        {R"("Default")", "expected a layer mask number or a list of layer names",
         [](const nlohmann::json& j, LoadContext& c) { LayerMask m; FieldCodec<LayerMask>::Read(m, j, c); }},
        {R"({"width": 0, "height": 64})", "/width: must be 1..8192",
         [](const nlohmann::json& j, LoadContext& c) { std::shared_ptr<RenderTexture> t; FieldCodec<std::shared_ptr<RenderTexture>>::Read(t, j, c); }},
        {R"({"width": 64, "height": 64, "msaa": 4})", "/msaa: unknown render texture setting",
         [](const nlohmann::json& j, LoadContext& c) { std::shared_ptr<RenderTexture> t; FieldCodec<std::shared_ptr<RenderTexture>>::Read(t, j, c); }},
        {R"({"width": 64, "height": 64, "antiAliasing": 3})", "/antiAliasing: expected 1, 2, 4 or 8 samples",
         [](const nlohmann::json& j, LoadContext& c) { std::shared_ptr<RenderTexture> t; FieldCodec<std::shared_ptr<RenderTexture>>::Read(t, j, c); }},
        {R"({"shader": "toon"})", "/shader: expected one of \"lit\"",
         [](const nlohmann::json& j, LoadContext& c) { std::shared_ptr<Material> m; FieldCodec<std::shared_ptr<Material>>::Read(m, j, c); }},
        {R"({"colour": "#FFFFFF"})", "unknown material setting \"colour\"",
         [](const nlohmann::json& j, LoadContext& c) { std::shared_ptr<Material> m; FieldCodec<std::shared_ptr<Material>>::Read(m, j, c); }},
        {R"({"asset": "Render/Nothing"})", "asset \"Render/Nothing\" not found",
         [](const nlohmann::json& j, LoadContext& c) { std::shared_ptr<Material> m; FieldCodec<std::shared_ptr<Material>>::Read(m, j, c); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LoadContext ctx("Test/Field.prefab.json");
        // The scope adds to the path reported in errors. The expected texts are matched as
        // substrings, so they hold just the tail: "/1" is the second entry of the layer list.
        LoadContext::Scope s(ctx, "components");
        try {
            c.read(nlohmann::json::parse(c.json), ctx);
            // Reached only if the read did not throw. The failure is not fatal, so the remaining
            // cases still run; an exception of another type would escape the handler and end the
            // test.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Test/Field.prefab.json"), std::string::npos) << e.what();
        }
    }
    // The good forms, for contrast.
    LoadContext ctx("Test/Field.prefab.json");
    LayerMask m;
    FieldCodec<LayerMask>::Read(m, nlohmann::json::parse(R"(["Default", "UI"])"), ctx);
    // Bits 0 and 5 together make 33. "Default" is accepted here, so the first bad case above fails
    // for its unknown name and not for its form.
    EXPECT_EQ(m.value, (1 << 0) | (1 << 5));
    // A plain number is taken as the mask itself. -1 has all 32 bits set, and layer 31, the sign
    // bit, is the one most easily lost.
    FieldCodec<LayerMask>::Read(m, -1, ctx);
    EXPECT_TRUE(m.Contains(31));
    std::shared_ptr<RenderTexture> t;
    FieldCodec<std::shared_ptr<RenderTexture>>::Read(t, nlohmann::json::parse(R"({"width": 8, "height": 4, "antiAliasing": 4})"), ctx);
    EXPECT_EQ(t->AntiAliasing(), 4);
}

TEST_F(RenderAssets, RenderersLeaveTheDrawListWhenSwitchedOffOrDestroyed) {
    // Later counts are relative to this one, so renderers that already exist do not disturb the
    // test.
    const size_t before = RenderSystem::Renderers().size();
    GameObject* go = GameObject::Create("Box");
    go->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Shared(PrimitiveType::Box));
    auto* r = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(RenderSystem::Renderers().size(), before + 1);
    r->SetEnabled(false);
    EXPECT_EQ(RenderSystem::Renderers().size(), before);
    // Enabled again before the object is deactivated, so the drop that follows can come only from
    // the inactive object and not from the component's own switch.
    r->SetEnabled(true);
    go->SetActive(false);
    EXPECT_EQ(RenderSystem::Renderers().size(), before);
    go->SetActive(true);
    EXPECT_EQ(RenderSystem::Renderers().size(), before + 1);
    // Immediate destruction takes the renderer off the list before the next line, with no frame in
    // between. Both go and r dangle from here on and must not be used.
    World::DestroyImmediate(go);
    EXPECT_EQ(RenderSystem::Renderers().size(), before);
    // Templates never draw.
    GameObject* tpl = Resources::LoadTemplate("Render/Shelf");
    ASSERT_NE(tpl, nullptr);
    // The shelf template does carry a mesh renderer and a sprite, as the template test shows, yet
    // loading it adds nothing to the list; only instantiated copies may draw.
    EXPECT_EQ(RenderSystem::Renderers().size(), before);
}
