/*
 * Stores and replaces the CPU pixels; a replacement raises the revision so the next draw uploads
 * it, and destruction tells the renderer to forget the GL texture.
 */
#include "engine/ui/UiTexture.h"

#include "engine/ui/UiRenderer.h"

namespace engine {

UiTexture::UiTexture(int width, int height, UiPixelFormat format, std::vector<uint8_t> pixels)
    : _width(width), _height(height), _format(format), _pixels(std::move(pixels)) {}

UiTexture::~UiTexture() { UiRenderer::Release(*this); }

void UiTexture::Reset(int width, int height, UiPixelFormat format, std::vector<uint8_t> pixels) {
    _width = width;
    _height = height;
    _format = format;
    _pixels = std::move(pixels);
    Touch();
}

} // namespace engine
