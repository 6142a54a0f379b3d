#pragma once
// Draws the canvases over the current frame, after the cameras: every
// graphic's geometry in screen pixels, batched into one draw per run of
// graphics that share a texture and clip rectangle (a graphic joins an
// earlier batch of its texture when nothing drawn since lies under it), with one shader (sprite
// pixels or font coverage times the vertex colour). Batches are built on the
// CPU (testable without GL); drawing needs a current GLES3 context.
#include <cstdint>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class UiTexture;

struct UiBatch {
    UiTexture* texture = nullptr; // null: plain colour
    bool clipped = false;
    Rect clip;                    // screen pixels
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiFrame {
    std::vector<UiVertex> vertices; // positions in screen pixels, colours applied
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
};

class UiRenderer {
public:
    // Geometry and batches of every canvas, in drawing order.
    static UiFrame BuildFrame();
    // Draws a built frame onto the bound framebuffer of the given size.
    static void Draw(const UiFrame& frame, int width, int height);
    // Builds and draws every canvas (the frame loop calls this after the cameras).
    static void RenderAll(int width, int height);
    static int LastDrawCalls();
    // Forgets the GL texture of a UI texture that goes away.
    static void Release(UiTexture& texture);
};

} // namespace engine
