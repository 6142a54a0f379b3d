/*
 * Fills one current page with small pictures, left to right in rows, and starts a new page once a
 * cell no longer fits. Pack checks the input, has Place reserve a cell, copies the pixels in and
 * returns a sprite sharing the page's texture. All calls work on one static state.
 */
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>

#include "engine/ui/Sprite.h"
#include "engine/ui/UiTexture.h"

namespace engine {
namespace {
struct Page {
    std::shared_ptr<UiTexture> texture;
    int shelfY = 0, shelfHeight = 0, x = 0;
};
struct State {
    std::vector<Page> pages; // the page being filled (earlier ones live on with their sprites)
    size_t made = 0;
};
State& S() {
    static State s;
    return s;
}

// Finds a cell of w x h on the current page, or starts a new page.
Page& Place(int w, int h, int& outX, int& outY) {
    State& s = S();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!s.pages.empty()) {
            Page& p = s.pages.back();
            // The row is full, so the next starts below its tallest cell. With cells 72 wide, 14
            // take 1008 pixels; the fifteenth would end at 1080 and opens a new row.
            if (p.x + w > SpriteAtlas::PAGE_SIZE) {
                p.shelfY += p.shelfHeight;
                p.shelfHeight = 0;
                p.x = 0;
            }
            if (p.x + w <= SpriteAtlas::PAGE_SIZE && p.shelfY + h <= SpriteAtlas::PAGE_SIZE) {
                outX = p.x;
                outY = p.shelfY;
                p.x += w;
                p.shelfHeight = std::max(p.shelfHeight, h);
                return p;
            }
        }
        const size_t n = size_t(SpriteAtlas::PAGE_SIZE) * size_t(SpriteAtlas::PAGE_SIZE) * 4;
        // This drops only the atlas's own reference: sprites keep the old texture alive through
        // their shared_ptr. It also ends the life of any Page reference returned earlier.
        s.pages.clear();
        s.pages.push_back({std::make_shared<UiTexture>(SpriteAtlas::PAGE_SIZE, SpriteAtlas::PAGE_SIZE, UiPixelFormat::Rgba8,
                                                       std::vector<uint8_t>(n, 0))});
        ++s.made;
    }
    outX = outY = 0;
    return s.pages.back();
}
} // namespace

std::shared_ptr<Sprite> SpriteAtlas::Pack(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || width > MAX_PACKED || height > MAX_PACKED) return nullptr;
    if (rgba.size() < size_t(width) * size_t(height) * 4) return nullptr;
    constexpr int half = GUTTER / 2;
    int cellX = 0, cellY = 0;
    Page& page = Place(width + GUTTER, height + GUTTER, cellX, cellY);
    UiTexture& tex = *page.texture;
    std::vector<uint8_t>& px = tex.MutablePixels();
    const int x0 = cellX + half, y0 = cellY + half;
    // The picture, with its edge pixels repeated out to the middle of the gutter.
    for (int y = -half; y < height + half; ++y) {
        const int sy = std::clamp(y, 0, height - 1);
        for (int x = -half; x < width + half; ++x) {
            const int sx = std::clamp(x, 0, width - 1);
            const uint8_t* from = &rgba[(size_t(sy) * size_t(width) + size_t(sx)) * 4];
            uint8_t* to = &px[(size_t(y0 + y) * size_t(PAGE_SIZE) + size_t(x0 + x)) * 4];
            std::copy_n(from, 4, to);
        }
    }
    // The renderer uploads a texture again only when its revision has changed, so a page already
    // drawn must be marked after new pixels are written.
    tex.Touch();
    return std::make_shared<Sprite>(page.texture, x0, y0, width, height);
}

size_t SpriteAtlas::PageCount() { return S().made; }

void SpriteAtlas::Reset() { S().pages.clear(); }

} // namespace engine
