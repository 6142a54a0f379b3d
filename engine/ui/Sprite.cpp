/*
 * Turns PNG data into sprites and maps their coordinates onto the texture that holds them. A
 * loader registered during static initialization decodes the bytes, then applies optional settings
 * from a JSON file beside the picture. Decoded pixels are first offered to SpriteAtlas; a sprite
 * gets a texture of its own only if that returns nothing. Code that draws a sprite must pass its 0
 * to 1 coordinates through TextureUv, which hides the difference.
 */
#include "engine/ui/Sprite.h"

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Resources.h"
#include "engine/ui/SpriteAtlas.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {
// Reads "<name>.sprite.json" beside the picture, when there is one.
void ReadSidecar(Sprite& s, const std::string& file) {
    // "UI/coin.png" becomes "UI/coin", and so "UI/coin.sprite.json".
    std::string base = file.substr(0, file.rfind('.'));
    auto bytes = Resources::ReadBytes(base + ".sprite.json");
    if (!bytes) return;
    // The last argument turns parse exceptions off: bad JSON comes back as a discarded value, so
    // it costs the picture its settings but not its loading.
    auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        PlatformLog::Write(LogLevel::Error, "Sprite: " + base + ".sprite.json is not a JSON object; ignored");
        return;
    }
    if (auto b = j.find("border"); b != j.end() && b->is_array() && b->size() == 4) {
        Vector4 v;
        // An entry that isn't a number counts as 0; a border without exactly four entries is
        // skipped altogether.
        for (int i = 0; i < 4; ++i) v[i] = (*b)[size_t(i)].is_number() ? (*b)[size_t(i)].get<float>() : 0.f;
        s.SetBorder(v);
    }
    if (auto p = j.find("pixelsPerUnit"); p != j.end() && p->is_number()) s.SetPixelsPerUnit(p->get<float>());
}

bool RegisterSprites() {
    Resources::RegisterKind(std::type_index(typeid(Sprite)), {".png"},
                            [](const std::string& file, std::vector<uint8_t> bytes) -> std::shared_ptr<Asset> {
                                auto s = Sprite::FromBytes(bytes);
                                ReadSidecar(*s, file);
                                return s;
                            });
    return true;
}
// Initializing this constant is what runs the registration; its value isn't otherwise needed.
[[maybe_unused]] const bool g_spritesRegistered = RegisterSprites();
} // namespace

// A scale of zero or less is replaced by 100.
Sprite::Sprite(std::shared_ptr<UiTexture> texture, Vector4 border, float pixelsPerUnit)
    : _texture(std::move(texture)), _border(border), _pixelsPerUnit(pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f) {}

Sprite::Sprite(std::shared_ptr<UiTexture> page, int x, int y, int width, int height)
    : _texture(std::move(page)), _border(0.f), _pixelsPerUnit(100.f), _packed(true), _region{x, y, width, height} {}

Vector2 Sprite::TextureUv(const Vector2& uv) const {
    // A sprite with its own texture already uses that texture's coordinates; the size checks
    // prevent a division by zero.
    if (!_packed || !_texture || _texture->Width() <= 0 || _texture->Height() <= 0) return uv;
    const float w = float(_texture->Width()), h = float(_texture->Height());
    // Texture v runs up from the bottom row; the region is measured from the top.
    return {(float(_region[0]) + uv.x * float(_region[2])) / w,
            1.f - (float(_region[1] + _region[3]) - uv.y * float(_region[3])) / h};
}

std::shared_ptr<Sprite> Sprite::FromBytes(const std::vector<uint8_t>& bytes) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image deliver four channels whatever the file has, which the copy size
    // below relies on; n receives the file's own count.
    stbi_uc* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!px) throw FormatException(std::string("Picture cannot be decoded: ") + stbi_failure_reason());
    // Rows top-down as in the file; the renderer flips v.
    std::vector<uint8_t> pixels(px, px + size_t(w) * size_t(h) * 4);
    // The buffer belongs to stb_image and is released only after its pixels have been copied.
    stbi_image_free(px);
    if (auto packed = SpriteAtlas::Pack(w, h, pixels)) return packed;
    return std::make_shared<Sprite>(std::make_shared<UiTexture>(w, h, UiPixelFormat::Rgba8, std::move(pixels)));
}

std::shared_ptr<Sprite> Sprite::Solid(int size, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> px(size_t(size) * size_t(size) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return std::make_shared<Sprite>(std::make_shared<UiTexture>(size, size, UiPixelFormat::Rgba8, std::move(px)));
}

} // namespace engine
