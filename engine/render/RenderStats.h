#pragma once
// What the last frame cost the GPU driver: counted by the device on every
// submission, reset at the start of each frame by the render system.
namespace engine {

struct RenderStats {
    int drawCalls = 0;          // every glDraw* call, shadow pass included
    int shadowDrawCalls = 0;
    int triangles = 0;
    int instancedBatches = 0;   // instanced draw calls
    int instances = 0;          // objects drawn through instancing
    int staticBatches = 0;      // combined static meshes drawn
    int visibleRenderers = 0;   // after culling, all cameras
    int culledRenderers = 0;
    int cameras = 0;
    void Reset() { *this = RenderStats{}; }
};

} // namespace engine
