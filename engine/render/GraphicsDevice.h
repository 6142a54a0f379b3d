#pragma once
// The OpenGL ES 3.0 device: which context is current, a cache of the fixed
// state (blend, depth, culling, program, textures) so redundant calls are
// skipped, and the draw counters. Only the render module talks GL; the rest
// of the engine and the game see components and assets.
#include <cstdint>
#include <string>

#include "engine/render/RenderStats.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Back, Front, Off };

class GraphicsDevice {
public:
    // True while a GL context is current (window or offscreen).
    static bool IsReady();
    // Changes whenever a context is created or destroyed: GPU objects made in
    // an older context are forgotten, never deleted in the new one.
    static uint32_t ContextGeneration();
    static void OnContextCreated();
    static void OnContextDestroyed();
    static std::string Describe(); // renderer and version strings, for logs

    static RenderStats& Stats();
    // Records one draw: triangles per instance and the instance count.
    static void CountDraw(int triangles, int instances, bool shadowPass);
    // Records data sent to the GPU (buffer contents, texture pixels).
    static void CountUpload(size_t bytes, UploadKind kind);

    static void SetBlend(BlendMode mode);
    static void SetDepth(bool test, bool write);
    static void SetCull(CullMode mode);
    // Front faces are clockwise on screen: the view matrix mirrors z to turn
    // the y-up, z-forward world into GL's eye space.
    static void UseProgram(unsigned program);
    static void BindTexture(int unit, unsigned texture);
    static void BindVertexArray(unsigned vao);
    static void BindFramebuffer(unsigned fbo);
    static void SetViewport(int x, int y, int w, int h);
    static void SetScissor(bool enabled, int x = 0, int y = 0, int w = 0, int h = 0);
    // Forget the cached state (after someone else touched GL).
    static void InvalidateState();

    // 1x1 white texture, bound where a material has none.
    static unsigned WhiteTexture();

    // Deletes GL objects of the current context only; safe to call after the
    // context is gone.
    static void DeleteBuffer(unsigned& id, uint32_t generation);
    static void DeleteVertexArray(unsigned& id, uint32_t generation);
    static void DeleteTexture(unsigned& id, uint32_t generation);
    static void DeleteFramebuffer(unsigned& id, uint32_t generation);
    static void DeleteRenderbuffer(unsigned& id, uint32_t generation);
};

} // namespace engine
