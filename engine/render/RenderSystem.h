#pragma once
// Draws the frame: every enabled camera in depth order (cameras with a
// render texture first, so screen cameras and UI can show what they drew),
// each with its shadow pass, culling by layer mask and frustum, opaque
// surfaces sorted by state with instanced materials drawn in groups, then
// transparent ones back to front; then the overlays (UI canvases).
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/platform/Subsystem.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class Renderer;

class RenderSystem final : public Subsystem {
public:
    int Order() const override { return 100; }
    void OnAnimate(float dt, float unscaledDt) override;
    void OnRender() override;
    void OnShutdown() override;

    static void Register(Renderer& r);
    static void Unregister(Renderer& r);
    static const std::vector<Renderer*>& Renderers();

    // One whole frame: cameras, then overlays. Does nothing without a context.
    static void RenderFrame();
    static void RenderCamera(Camera& camera);

    // Drawn after the cameras into the screen, in increasing order; the UI
    // toolkit draws its canvases here. Returns an id for RemoveOverlay.
    static int AddOverlay(int order, std::function<void()> draw);
    static void RemoveOverlay(int id);

    // Culling, collecting and sorting of one camera's view without drawing
    // (the CPU side of a frame, for benchmarks); returns the items drawn.
    static size_t CollectForBenchmark(Camera& camera);

    // What the last RenderFrame cost (reset at its start): cameras and
    // overlays. The UI drawn after it adds to GraphicsDevice::Stats(), which
    // holds the whole frame until the next RenderFrame.
    static const RenderStats& LastFrameStats();

    // The 3D view drawn at a fraction of the screen's resolution (0.25..1)
    // and stretched to the screen; the overlays (the UI) stay at full
    // resolution. 1 draws the screen cameras straight into the screen.
    static void SetScreenRenderScale(float scale);
    static float ScreenRenderScale();
    // The size the screen cameras drew at in the last frame.
    static int ScreenTargetWidth();
    static int ScreenTargetHeight();

    // The colour of the side bars of a window wider than the game's area.
    static void SetBarColor(const Color& color);
    static const Color& BarColor();

    // Switch for comparisons (benchmarks): instanced materials drawn one by one.
    static void SetInstancingEnabled(bool enabled);
    static bool InstancingEnabled();
    // Small meshes of one look merged into one draw each frame (on by default).
    static void SetMergingEnabled(bool enabled);
    static bool MergingEnabled();

    // Streams per-instance data into the shared instance ring buffer and
    // leaves it bound to GL_ARRAY_BUFFER; `offset` receives where the data
    // starts in it (attribute pointers add it). The ring is written without
    // waiting for earlier draws and gets new storage only when it wraps
    // round. Returns false without a context.
    static bool StreamInstanceData(const void* data, size_t bytes, size_t& offset, UploadKind kind);
};

} // namespace engine
