#pragma once
// Writes what was drawn to a PNG file. Call after the frame's cameras drew
// and before it is presented (the frame loop's after-render hook).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows from the bottom, as GL reads them
};

class Screenshot {
public:
    // The screen (default framebuffer) to `path`; false with the reason
    // logged when there is no context or the file cannot be written.
    static bool Save(const std::string& path);
    // The screen's pixels; empty without a context.
    static Picture Capture();
    // Encodes bottom-up RGBA rows as a PNG file (top row first in the file).
    static bool WritePng(const std::string& path, const Picture& picture);
};

} // namespace engine
