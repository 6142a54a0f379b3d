/*
 * Reads the window's pixels back from GL and writes them out as a PNG. Save chains Capture and
 * WritePng, and an empty pixel buffer is how Capture tells it there was nothing to read. The PNG
 * is encoded fully in memory before the file is opened, so an encoding failure leaves an existing
 * file untouched.
 */
#include "engine/render/Screenshot.h"

#include <GLES3/gl3.h>

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/PlatformLog.h"
#include "engine/platform/Screen.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

Picture Screenshot::Capture() {
    Picture p;
    if (!GraphicsDevice::IsReady()) return p;
    // The whole window, side bars included.
    p.width = Screen::DrawableWidth();
    p.height = Screen::DrawableHeight();
    p.rgba.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    GraphicsDevice::BindFramebuffer(0);
    // Four bytes per pixel keep each row a multiple of four, so GL's default pack alignment adds
    // no padding and the buffer size is exact.
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    // The default framebuffer may have no alpha channel worth keeping.
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

bool Screenshot::WritePng(const std::string& path, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4) {
        PlatformLog::Write(LogLevel::Error, "Screenshot " + path + ": nothing to write");
        return false;
    }
    std::vector<uint8_t> png;
    // The file is top-down, the pixels bottom-up.
    stbi_flip_vertically_on_write(1);
    // The encoder hands over its output through this callback, which appends each piece to png.
    int ok = stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<std::vector<uint8_t>*>(ctx);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &png, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
    // The flip is a global setting of the library, so it is put back before the result is checked.
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        PlatformLog::Write(LogLevel::Error, "Screenshot " + path + ": PNG encoding failed");
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        PlatformLog::Write(LogLevel::Error, "Screenshot " + path + " cannot be written: " + std::strerror(errno));
        return false;
    }
    bool good = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Saved now because fclose can change errno. Buffered bytes may only reach the disk in fclose,
    // so its failure counts too, but an earlier write error keeps its own reason.
    int err = errno;
    if (std::fclose(f) != 0 && good) {
        good = false;
        err = errno;
    }
    if (!good) {
        PlatformLog::Write(LogLevel::Error, "Screenshot " + path + " cannot be written: " + std::strerror(err));
        // A partly written file is removed rather than left looking like a picture.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool Screenshot::Save(const std::string& path) {
    Picture p = Capture();
    if (p.rgba.empty()) {
        PlatformLog::Write(LogLevel::Error, "Screenshot " + path + ": nothing is being drawn (no GL context)");
        return false;
    }
    return WritePng(path, p);
}

} // namespace engine
