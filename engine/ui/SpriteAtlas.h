#pragma once
// Shared picture pages for the UI's small pictures (icons, flags, button and
// panel shapes): each picture of up to MAX_PACKED pixels a side is placed on
// a 1024-pixel page, so a screen full of icons draws from one texture in a
// few batches. Pictures sit apart by a gutter filled with their own edge
// pixels, so filtering and the smaller mipmap levels never pull in a
// neighbour.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Sprite;
class UiTexture;

class SpriteAtlas {
public:
    static constexpr int PAGE_SIZE = 1024;
    static constexpr int GUTTER = 8;
    static constexpr int MAX_PACKED = 256;

    // A sprite on a shared page for RGBA pixels (rows from the top); null
    // when the picture is too big to share a page.
    static std::shared_ptr<Sprite> Pack(int width, int height, const std::vector<uint8_t>& rgba);
    static size_t PageCount();
    // Starts a fresh page for the next picture (pages in use stay with their sprites).
    static void Reset();
};

} // namespace engine
