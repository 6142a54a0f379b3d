#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiShine.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

class Graphics : public testing_support::UiTest {
protected:
    Image* MakeImage(RectTransform& canvas, Vector2 size) {
        RectTransform& rt = MakeRect("Image", &canvas, Vector2(.5f), Vector2(.5f), {0, 0}, size);
        return rt.GetGameObject().AddComponent<Image>();
    }
    static UiMesh MeshOf(Graphic& g) {
        UiMesh m;
        g.PopulateMesh(m);
        return m;
    }
    static float MaxX(const UiMesh& m) {
        float x = -1e9f;
        for (auto& v : m.vertices) x = std::max(x, v.position.x);
        return x;
    }
};

TEST_F(Graphics, FilledImageGeometryFollowsTheAmount) {
    RectTransform& canvas = MakeCanvas();
    Image* img = MakeImage(canvas, {200, 100});
    img->SetType(ImageType::Filled);
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        float area;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.f, 0.f},      {FillMethod::Horizontal, 0, 0.374f, 7480.f},
        {FillMethod::Horizontal, 0, 1.f, 20000.f},  {FillMethod::Horizontal, 1, 0.374f, 7480.f},
        {FillMethod::Vertical, 0, 0.374f, 7480.f},  {FillMethod::Radial360, 0, 0.f, 0.f},
        {FillMethod::Radial360, 0, 0.25f, 5000.f},  {FillMethod::Radial360, 0, 0.374f, -1.f},
        {FillMethod::Radial360, 2, 0.5f, 10000.f},  {FillMethod::Radial360, 0, 1.f, 20000.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.method)) + "/" + std::to_string(c.origin) + " at " + std::to_string(c.amount));
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillAmount(c.amount);
        UiMesh m = MeshOf(*img);
        if (c.amount == 0.f) {
            EXPECT_TRUE(m.indices.empty());
            continue;
        }
        if (c.area >= 0.f) {
            EXPECT_NEAR(m.Area(), c.area, 0.5f);
        }
        for (auto& v : m.vertices) { // never outside the rectangle, uv in step with position
            EXPECT_GE(v.position.x, -100.001f);
            EXPECT_LE(v.position.x, 100.001f);
            EXPECT_NEAR(v.uv.x, (v.position.x + 100.f) / 200.f, 1e-4f);
            EXPECT_NEAR(v.uv.y, (v.position.y + 50.f) / 100.f, 1e-4f);
        }
    }
    // Horizontal from the left ends at 37.4 % of the width; from the right it starts there.
    img->SetFillMethod(FillMethod::Horizontal);
    img->SetFillOrigin(0);
    img->SetFillAmount(0.374f);
    EXPECT_NEAR(MaxX(MeshOf(*img)), -100.f + 74.8f, 1e-3f);
    // Radial from the bottom, clockwise (towards the left): 0.374 of a turn is
    // 134.64 degrees, measured in the unit square; the edge has passed the
    // lower-left corner (at 45 degrees) and stops on the left edge just short
    // of the upper-left corner (at 135).
    img->SetFillMethod(FillMethod::Radial360);
    img->SetFillOrigin(0);
    UiMesh r = MeshOf(*img);
    ASSERT_EQ(r.indices.size(), 6u); // two triangles: to the corner, then to the edge
    Vector2 end = r.vertices.back().position;
    EXPECT_NEAR(end.x, -100.f, 1e-3f);
    EXPECT_NEAR(end.y, std::tan(44.64f * Mathf::Deg2Rad) * 50.f, 0.01f);
    img->SetFillAmount(0.376f); // past the corner: one more triangle
    EXPECT_EQ(MeshOf(*img).indices.size(), 9u);
    img->SetFillClockwise(false); // the other way round: just past the upper-right corner
    Vector2 ccw = MeshOf(*img).vertices.back().position;
    EXPECT_NEAR(ccw.y, 50.f, 1e-3f);
    EXPECT_NEAR(ccw.x, 100.f * std::tan((180.f - 0.376f * 360.f) * Mathf::Deg2Rad), 0.05f);
    // The amount is clamped.
    img->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(img->FillAmount(), 1.f);
}

TEST_F(Graphics, SlicedImageKeepsItsBorder) {
    RectTransform& canvas = MakeCanvas();
    Image* img = MakeImage(canvas, {300, 60});
    auto sprite = Sprite::Solid(96, 255, 255, 255);
    sprite->SetBorder({32, 32, 32, 32});
    img->SetSprite(sprite);
    img->SetType(ImageType::Sliced);
    UiMesh m = MeshOf(*img);
    // A height below the two borders shrinks them: the corners meet in the
    // middle and the middle row is left out.
    EXPECT_EQ(m.indices.size(), 6u * 6u);
    EXPECT_NEAR(m.Area(), 300.f * 60.f, 0.5f);
    bool sawMiddle = false;
    for (auto& v : m.vertices) {
        if (std::fabs(v.position.x - (-150.f + 32.f)) < 1e-3f) sawMiddle = true;
        EXPECT_TRUE(std::fabs(v.position.y) < 1e-3f || std::fabs(std::fabs(v.position.y) - 30.f) < 1e-3f);
    }
    EXPECT_TRUE(sawMiddle);
}

TEST_F(Graphics, PreserveAspectFitsTheSprite) {
    RectTransform& canvas = MakeCanvas();
    Image* img = MakeImage(canvas, {200, 100});
    img->SetSprite(Sprite::Solid(64, 0, 0, 0));
    img->SetPreserveAspect(true);
    UiMesh m = MeshOf(*img);
    EXPECT_NEAR(m.Area(), 100.f * 100.f, 0.5f);
    EXPECT_NEAR(MaxX(m), 50.f, 1e-3f);
}

TEST_F(Graphics, CanvasGroupAlphaMultipliesDownTheTree) {
    RectTransform& canvas = MakeCanvas();
    RectTransform& outer = MakeRect("Outer", &canvas);
    RectTransform& inner = MakeRect("Inner", &outer);
    auto* img = inner.GetGameObject().AddComponent<Image>();
    img->SetColor({1, 0, 0, 0.8f});
    outer.GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* g2 = inner.GetGameObject().AddComponent<CanvasGroup>();
    g2->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(img->DrawColor().a, 0.2f);
    g2->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(img->DrawColor().a, 0.4f);
    img->SetAlpha(0.f);
    EXPECT_FLOAT_EQ(img->GetColor().r, 1.f); // alpha replaced, colour kept
}

TEST_F(Graphics, GridPlacesTilesInLinesOfThree) {
    RectTransform& canvas = MakeCanvas();
    RectTransform& page = MakeRect("Page", &canvas, Vector2(0.f), Vector2(0.f), {0, 0}, {340, 500}, Vector2(0.f));
    auto* grid = page.GetGameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 120});
    grid->SetSpacing({10, 20});
    grid->SetConstraint(GridConstraint::FixedColumnCount, 3);
    grid->SetPadding({5, 5, 10, 10});
    std::vector<RectTransform*> tiles;
    for (int i = 0; i < 10; ++i) tiles.push_back(&MakeRect("Tile", &page));
    grid->SetLayout();
    EXPECT_EQ(grid->GridSize(10), Vector2Int(3, 4));
    // Tile i: column i % 3, row i / 3, from the upper-left corner inside the padding.
    for (int i = 0; i < 10; ++i) {
        auto c = tiles[size_t(i)]->GetWorldCorners();
        EXPECT_NEAR(c[1].x, 5.f + float(i % 3) * 110.f, 1e-3f) << i;
        EXPECT_NEAR(c[1].y, 500.f - 10.f - float(i / 3) * 140.f, 1e-3f) << i;
        EXPECT_NEAR(c[2].x - c[1].x, 100.f, 1e-3f);
    }
    // A switched-off tile leaves no gap.
    tiles[1]->GetGameObject().SetActive(false);
    grid->SetLayout();
    EXPECT_NEAR(tiles[2]->GetWorldCorners()[1].x, 115.f, 1e-3f);

    grid->SetChildAlignment(TextAnchor::UpperCenter);
    grid->SetLayout();
    EXPECT_NEAR(tiles[0]->GetWorldCorners()[1].x, 5.f + (330.f - 320.f) / 2.f, 1e-3f);
}

TEST_F(Graphics, VerticalGroupStacksAndExpands) {
    RectTransform& canvas = MakeCanvas();
    RectTransform& list = MakeRect("List", &canvas, Vector2(0.f), Vector2(0.f), {0, 0}, {200, 300}, Vector2(0.f));
    auto* v = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    v->SetSpacing(10.f);
    v->SetChildControl(true, false);
    v->SetChildForceExpand(true, false);
    RectTransform& a = MakeRect("A", &list, Vector2(.5f), Vector2(.5f), {0, 0}, {50, 40});
    RectTransform& b = MakeRect("B", &list, Vector2(.5f), Vector2(.5f), {0, 0}, {80, 60});
    Canvas::ForceUpdateCanvases(); // layout runs with the canvas
    EXPECT_NEAR(a.GetWorldCorners()[1].y, 300.f, 1e-3f);
    EXPECT_NEAR(b.GetWorldCorners()[1].y, 250.f, 1e-3f);
    EXPECT_NEAR(b.Size().x, 200.f, 1e-3f);
    EXPECT_NEAR(b.Size().y, 60.f, 1e-3f);
    EXPECT_EQ(v->PreferredSize(), Vector2(200.f, 110.f));
}

class TextLayout : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Resources::SetRoot(TROLLEON_TEST_RESOURCES);
    }
};

TEST_F(TextLayout, WrapsLatinAndCyrillicAndGrowsWithFontSize) {
    RectTransform& canvas = MakeCanvas();
    RectTransform& rt = MakeRect("Label", &canvas, Vector2(.5f), Vector2(.5f), {0, 0}, {120, 100});
    auto* t = rt.GetGameObject().AddComponent<Text>();
    ASSERT_NE(t->GetFont(), nullptr) << "the default font is in the resources store";
    t->SetFontSize(20);
    t->SetText("Уровень пройден");
    EXPECT_EQ(t->Lines(), (std::vector<std::string>{"Уровень", "пройден"}));
    t->SetWrap(false);
    EXPECT_EQ(t->Lines().size(), 1u);
    float w20 = t->PreferredWidth();
    t->SetFontSize(30);
    EXPECT_NEAR(t->PreferredWidth(), w20 * 1.5f, w20 * 0.05f);
    EXPECT_TRUE(t->GetFont()->HasGlyph(U'ж'));
    EXPECT_TRUE(t->GetFont()->HasGlyph(U'ß'));

    UiMesh m;
    t->SetText("Hi 1");
    t->PopulateMesh(m);
    EXPECT_EQ(m.indices.size(), 3u * 6u); // spaces make no quad
    // Text is read back as written (the coins counter counts from its label).
    EXPECT_EQ(std::stoi(t->GetText().substr(3)), 1);
}

TEST_F(TextLayout, GlyphsAreRasterisedAtTheScreenSize) {
    Screen::SetSize(1080, 1920);
    RectTransform& canvas = MakeCanvas();
    RectTransform& rt = MakeRect("Label", &canvas);
    auto* t = rt.GetGameObject().AddComponent<Text>();
    t->SetFontSize(14);
    EXPECT_EQ(t->PixelSize(), 42);
    ASSERT_NE(t->MainTexture(), nullptr);
    size_t before = t->GetFont()->AtlasCount();
    EXPECT_EQ(t->MainTexture()->Format(), UiPixelFormat::Alpha8);
    t->SetFontSize(15);
    t->MainTexture();
    EXPECT_EQ(t->GetFont()->AtlasCount(), before + 1);
}

// Glyphs are made as text asks for them: a short title at a big size costs
// a small atlas, and an atlas that grows while a frame is built keeps every
// label's glyphs where its quads say (none samples an empty patch).
TEST_F(TextLayout, AtlasHoldsTheGlyphsInUseAndGrowsWithoutLosingThem) {
    Screen::SetSize(1080, 1920);
    RectTransform& canvas = MakeCanvas();
    RectTransform& title = MakeRect("Title", &canvas, Vector2(.5f), Vector2(.5f), {0, 250}, {340, 60});
    auto* t = title.GetGameObject().AddComponent<Text>();
    t->SetFontSize(40); // 120 pixels on this screen
    t->SetText("Level complete!");
    t->PrepareForDraw();
    UiTexture* atlas = t->MainTexture();
    ASSERT_NE(atlas, nullptr);
    EXPECT_LE(size_t(atlas->Width()) * size_t(atlas->Height()), size_t(512) * 512) << "only the glyphs in use";
    const int before = atlas->Width() * atlas->Height();

    // A second label at the same size, drawn after the title, needs many more glyphs.
    std::string all;
    for (char32_t c = U'А'; c <= U'я'; ++c) {
        char buf[3] = {char(0xC0 | (uint32_t(c) >> 6)), char(0x80 | (uint32_t(c) & 0x3F)), 0};
        all += buf;
    }
    all += " ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 ÄÖÜßçãéñ";
    RectTransform& body = MakeRect("Body", &canvas, Vector2(.5f), Vector2(.5f), {0, -60}, {340, 560});
    auto* b = body.GetGameObject().AddComponent<Text>();
    b->SetFontSize(40);
    b->SetText(all);
    Canvas::ForceUpdateCanvases();

    const std::u32string titleGlyphs = U"Levelcomplete!";
    UiFrame f = UiRenderer::BuildFrame();
    EXPECT_GT(atlas->Width() * atlas->Height(), before) << "the atlas grew";
    size_t quads = 0;
    for (const UiBatch& batch : f.batches) {
        if (batch.texture != atlas) continue;
        for (uint32_t i = batch.firstIndex; i + 5 < batch.firstIndex + batch.indexCount; i += 6) {
            const uint32_t v = f.indices[i]; // quads are four vertices, six indices
            float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
            for (uint32_t k = 0; k < 4; ++k) {
                u0 = std::min(u0, f.vertices[v + k].uv.x), u1 = std::max(u1, f.vertices[v + k].uv.x);
                v0 = std::min(v0, f.vertices[v + k].uv.y), v1 = std::max(v1, f.vertices[v + k].uv.y);
            }
            int ink = 0;
            for (int y = int((1.f - v1) * atlas->Height()); y < int((1.f - v0) * atlas->Height()); ++y)
                for (int x = int(u0 * atlas->Width()); x < int(u1 * atlas->Width()); ++x)
                    ink = std::max(ink, int(atlas->Pixels()[size_t(y) * size_t(atlas->Width()) + size_t(x)]));
            ASSERT_GT(ink, 100) << "quad " << quads << " samples an empty patch";
            if (quads < titleGlyphs.size()) { // the title's quads come first, and still match its glyphs
                GlyphQuad g;
                ASSERT_TRUE(t->GetFont()->Glyph(120, titleGlyphs[quads], g));
                EXPECT_NEAR(u0, g.u0, 1e-6f) << "glyph " << quads;
                EXPECT_NEAR(v0, g.v0, 1e-6f) << "glyph " << quads;
            }
            ++quads;
        }
    }
    EXPECT_GT(quads, 120u);
}

TEST_F(Graphics, ShineSweepsInsideItsRectanglePausesAndStops) {
    RectTransform& canvas = MakeCanvas();
    RectTransform& rt = MakeRect("Shine", &canvas, Vector2(.5f), Vector2(.5f), {0, 0}, {200, 60});
    auto* shine = rt.GetGameObject().AddComponent<UiShine>();
    shine->SetSweepTime(0.5f);
    shine->SetPause(1.f);
    EXPECT_FALSE(shine->RaycastTarget());
    ASSERT_TRUE(shine->IsPlaying()) << "plays once switched on";
    EXPECT_TRUE(MeshOf(*shine).indices.empty()) << "the band starts wholly outside, on the left";

    engine::Time::SetTimeScale(0.f); // it runs on real time
    float lastCentre = -1e9f;
    for (int step = 1; step <= 4; ++step) {
        Frames(6, 1.f / 60.f); // a fifth of the sweep each time
        SCOPED_TRACE(step);
        UiMesh m = MeshOf(*shine);
        ASSERT_FALSE(m.indices.empty());
        float peak = 0.f, centre = 0.f;
        for (const UiVertex& v : m.vertices) {
            EXPECT_GE(v.position.x, -100.001f);
            EXPECT_LE(v.position.x, 100.001f);
            EXPECT_GE(v.position.y, -30.001f);
            EXPECT_LE(v.position.y, 30.001f);
            if (v.color.a > peak) peak = v.color.a, centre = v.position.x;
        }
        EXPECT_GT(peak, 0.99f) << "the band's bright centre is inside";
        EXPECT_GT(centre, lastCentre) << "it moves left to right";
        lastCentre = centre;
    }
    Frames(12, 1.f / 60.f); // past the sweep: pausing
    EXPECT_LT(shine->SweepProgress(), 0.f);
    EXPECT_TRUE(MeshOf(*shine).indices.empty());
    Frames(60, 1.f / 60.f); // the pause is over: sweeping again
    EXPECT_GE(shine->SweepProgress(), 0.f);
    shine->Stop();
    EXPECT_TRUE(MeshOf(*shine).indices.empty());
    engine::Time::SetTimeScale(1.f);
}

// Small pictures share pages: icons next to each other draw in one batch,
// each maps onto its own patch, and the gutter repeats its edge pixels.
TEST_F(Graphics, SmallPicturesShareAPageAndDrawTogether) {
    auto solid = [](int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
        return px;
    };
    SpriteAtlas::Reset(); // a fresh page, whatever earlier tests packed
    auto red = SpriteAtlas::Pack(20, 10, solid(20, 10, 255, 0, 0));
    auto blue = SpriteAtlas::Pack(10, 20, solid(10, 20, 0, 0, 255));
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->Texture(), blue->Texture());
    EXPECT_EQ(red->Width(), 20);
    EXPECT_EQ(blue->Height(), 20);
    EXPECT_EQ(SpriteAtlas::Pack(300, 20, solid(300, 20, 0, 0, 0)), nullptr) << "big pictures keep their own texture";

    const UiTexture& page = *red->Texture();
    auto pixelAt = [&](const Sprite& s, Vector2 uv, int dx = 0) {
        Vector2 t = s.TextureUv(uv);
        int x = int(t.x * page.Width()) + dx, y = int((1.f - t.y) * page.Height());
        return &page.Pixels()[(size_t(y) * size_t(page.Width()) + size_t(x)) * 4];
    };
    EXPECT_EQ(pixelAt(*red, {0.5f, 0.5f})[0], 255);
    EXPECT_EQ(pixelAt(*blue, {0.5f, 0.5f})[2], 255);
    EXPECT_EQ(pixelAt(*red, {0.f, 0.5f}, -1)[0], 255) << "the gutter repeats the edge";
    EXPECT_EQ(pixelAt(*red, {0.f, 0.5f}, -1)[3], 255);

    // Shipped icons in a row: one texture, one batch.
    Resources::SetRoot(TROLLEON_TEST_RESOURCES);
    RectTransform& canvas = MakeCanvas();
    for (const char* name : {"coin", "key", "star", "gift", "lock", "flag_ru", "play"}) {
        Image* img = MakeImage(canvas, {40, 40});
        img->SetSprite(Resources::LoadShared<Sprite>(std::string("UI/Icons/") + name));
        ASSERT_TRUE(img->GetSprite() && img->GetSprite()->IsPacked()) << name;
    }
    UiFrame f = UiRenderer::BuildFrame();
    EXPECT_EQ(f.batches.size(), 1u);
}

TEST_F(TextLayout, CardsOfAGridDrawInABatchPerTextureAndWhatLiesOnTopStaysOnTop) {
    // Three cards side by side, each a plain back with a label on it: the
    // backs share a draw and the labels another, the labels still over them.
    RectTransform& canvas = MakeCanvas();
    std::vector<Graphic*> order;
    for (int i = 0; i < 3; ++i) {
        RectTransform& card = MakeRect("Card", &canvas, Vector2(.5f), Vector2(.5f), {-120.f + 120.f * float(i), 0}, {100, 100});
        order.push_back(card.GetGameObject().AddComponent<Image>());
        RectTransform& label = MakeRect("Label", &card, Vector2(.5f), Vector2(.5f), {0, 0}, {90, 40});
        auto* t = label.GetGameObject().AddComponent<Text>();
        t->SetFontSize(20);
        t->SetText("Day");
        order.push_back(t);
    }
    Canvas::ForceUpdateCanvases();
    UiFrame f = UiRenderer::BuildFrame();
    ASSERT_EQ(f.batches.size(), 2u);
    EXPECT_EQ(f.batches[0].texture, nullptr);
    EXPECT_NE(f.batches[1].texture, nullptr);
    EXPECT_EQ(f.batches[0].indexCount, 3u * 6u);

    // A plain badge over the first label must be drawn after it: a batch of
    // its own, not with the backs.
    RectTransform& badge = MakeRect("Badge", &canvas, Vector2(.5f), Vector2(.5f), {-120.f, 0}, {30, 30});
    badge.GetGameObject().AddComponent<Image>();
    Canvas::ForceUpdateCanvases();
    f = UiRenderer::BuildFrame();
    ASSERT_EQ(f.batches.size(), 3u);
    EXPECT_EQ(f.batches[2].texture, nullptr);
    EXPECT_EQ(f.batches[2].indexCount, 6u);
    // Every index is drawn once.
    size_t indices = 0;
    for (const UiBatch& b : f.batches) indices += b.indexCount;
    EXPECT_EQ(indices, f.indices.size());
}
