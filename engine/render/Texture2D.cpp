/*
 * Keeps a picture's pixels in CPU memory and mirrors them to a GL texture on demand. Edits change
 * only the byte vector and raise _dirty; the upload waits until NativeHandle is called, so many
 * edits between two draws cost one upload. Because the pixels stay in memory after uploading, the
 * texture can be rebuilt when the GL context is replaced.
 */
#include "engine/render/Texture2D.h"

#include <GLES3/gl3.h>

#include <stb_image.h>

#include <cstring>
#include <typeindex>

#include "engine/core/Exceptions.h"
#include "engine/core/Resources.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {
namespace {
int Channels(TextureFormat f) { return f == TextureFormat::R8 ? 1 : 4; }

// The flag exists only so that its initialiser runs at start-up and registers the loader for
// ".png".
[[maybe_unused]] const bool g_pngKind = [] {
    Resources::RegisterKind(std::type_index(typeid(Texture2D)), {".png"},
                            [](const std::string&, std::vector<uint8_t> bytes) -> std::shared_ptr<Asset> {
                                return Texture2D::FromPng(bytes);
                            });
    return true;
}();
} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps)
    : _width(width), _height(height), _format(format), _mipmaps(mipmaps) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw ArgumentOutOfRangeException("width", "Texture size " + std::to_string(width) + "x" +
                                                       std::to_string(height) + " is outside 1..8192");
    // A new texture is filled with 255, opaque white in RGBA8, while Reinitialize fills with 0,
    // transparent black.
    _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(Channels(format)), 255);
}

Texture2D::~Texture2D() { GraphicsDevice::DeleteTexture(_handle, _generation); }

std::shared_ptr<Texture2D> Texture2D::FromPng(std::span<const uint8_t> bytes, bool mipmaps) {
    int w = 0, h = 0, n = 0;
    // PNG stores the top row first and row 0 here is the bottom one. This variant of the setting
    // affects the calling thread only.
    stbi_set_flip_vertically_on_load_thread(1);
    // The final 4 asks for four channels whatever the file holds, so the buffer has exactly the
    // size of the RGBA8 texture filled from it below.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) throw FormatException(std::string("Not a readable PNG picture: ") + stbi_failure_reason());
    std::shared_ptr<Texture2D> t;
    // The constructor throws for a side above 8192, and the decoder's buffer has to be released
    // before the exception moves on.
    try {
        t = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA8, mipmaps);
    } catch (...) {
        stbi_image_free(data);
        throw;
    }
    std::memcpy(t->_pixels.data(), data, t->_pixels.size());
    stbi_image_free(data);
    return t;
}

Color Texture2D::GetPixel(int x, int y) const {
    // Coordinates outside the picture read the nearest edge pixel, whereas SetPixel ignores them.
    x = Mathf::Clamp(x, 0, _width - 1);
    y = Mathf::Clamp(y, 0, _height - 1);
    // Rows are packed without padding: in an RGBA8 texture 4 pixels wide, (1, 2) starts at byte (2
    // * 4 + 1) * 4 = 36.
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
                                static_cast<size_t>(Channels(_format))];
    if (_format == TextureFormat::R8) return {p[0] / 255.f, p[0] / 255.f, p[0] / 255.f, 1.f};
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    // Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 128, and 1 stays 255.
    auto b = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); };
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
                          static_cast<size_t>(Channels(_format))];
    if (_format == TextureFormat::R8) {
        p[0] = b(c.r);
    } else {
        p[0] = b(c.r);
        p[1] = b(c.g);
        p[2] = b(c.b);
        p[3] = b(c.a);
    }
    _dirty = true;
}

void Texture2D::Fill(const Color& c) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) SetPixel(x, y, c);
}

void Texture2D::Reinitialize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw ArgumentOutOfRangeException("width", "Texture size outside 1..8192");
    _width = width;
    _height = height;
    _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(Channels(_format)), 0);
    _dirty = true;
}

unsigned Texture2D::NativeHandle() {
    if (!GraphicsDevice::IsReady()) return 0;
    if (_generation != GraphicsDevice::ContextGeneration()) {
        // The old name belonged to the previous context, so it is forgotten rather than deleted;
        // in this context it could name something else.
        _handle = 0;
        _generation = GraphicsDevice::ContextGeneration();
        _dirty = true;
    }
    if (!_handle) {
        glGenTextures(1, &_handle);
        _samplerDirty = true;
    }
    // A changed filter or wrap mode alone gets here too, but sets the sampler without sending the
    // pixels again.
    if (_dirty || _samplerDirty) {
        GraphicsDevice::BindTexture(0, _handle);
        if (_dirty) {
            if (_format == TextureFormat::R8)
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _width, _height, 0, GL_RED, GL_UNSIGNED_BYTE, _pixels.data());
            else
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
            GraphicsDevice::CountUpload(_pixels.size(), UploadKind::Texture);
            // The smaller levels are computed from level 0, so they have to be rebuilt after each
            // upload.
            if (_mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
            _dirty = false;
        }
        ApplySampler(_mipmaps);
    }
    return _handle;
}

} // namespace engine
