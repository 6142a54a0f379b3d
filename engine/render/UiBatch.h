#pragma once
// Screen-space quads for the UI toolkit: pictures, render textures and font
// atlases drawn with alpha blending in pixels from the bottom left of the
// target. Consecutive quads with the same texture, mode and clip rectangle go
// out in one draw call. Use it from a RenderSystem overlay:
//   RenderSystem::AddOverlay(0, [] {
//       UiBatch::Begin(Screen::Width(), Screen::Height());
//       UiBatch::AddQuad(rect, uvRect, colour, texture);
//       UiBatch::End();
//   });
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class Texture;

class UiBatch {
public:
    static void Begin(int width, int height);
    // Quad corners in order bottom-left, bottom-right, top-right, top-left.
    // A null texture draws the plain colour; alphaFromRed takes the coverage
    // from a single-channel texture (text).
    static void AddQuad(const Vector2 corners[4], const Vector2 uvs[4], const Color& color, Texture* texture,
                        bool alphaFromRed = false);
    // Axis-aligned rectangle (x, y, width, height) with a UV rectangle.
    static void AddRect(const Vector4& rect, const Vector4& uvRect, const Color& color, Texture* texture,
                        bool alphaFromRed = false);
    // Pixels outside (x, y, width, height) are left alone until ClearClip.
    static void SetClip(const Vector4& rect);
    static void ClearClip();
    // Draws what was added so far.
    static void Flush();
    static void End();
};

} // namespace engine
