#pragma once
#include <cstdint>
#include <string>

// What the last frame cost the GPU driver: counted by the device on every
// submission, reset at the start of each frame by the render system.
namespace engine {

// Where uploaded bytes came from.
enum class UploadKind { Mesh, Merged, KeptInstances, Instances, Particles, Ui, Texture, Count };

struct RenderStats {
    int drawCalls = 0;          // every glDraw* call, shadow pass included
    int shadowDrawCalls = 0;
    int triangles = 0;
    int shadowTriangles = 0;    // of them in the shadow pass
    int staticTriangles = 0;    // of them from combined static meshes
    int instancedTriangles = 0; // of them drawn through instancing
    int instancedBatches = 0;   // instanced draw calls
    int instances = 0;          // objects drawn through instancing
    int staticBatches = 0;      // combined static meshes drawn
    int mergedBatches = 0;      // draws of small parts merged on the fly
    int visibleRenderers = 0;   // after culling, all cameras
    int culledRenderers = 0;
    int cameras = 0;
    int64_t uploadedBytes = 0; // buffer and texture data sent to the GPU
    int64_t uploadedBy[static_cast<int>(UploadKind::Count)] = {}; // of them, by source
    void Reset() { *this = RenderStats{}; }
    int64_t Uploaded(UploadKind k) const { return uploadedBy[static_cast<int>(k)]; }
    // One line for logs and the --stats report.
    std::string Describe() const {
        return "draw calls " + std::to_string(drawCalls) + " (shadow " + std::to_string(shadowDrawCalls) + "), triangles " +
               std::to_string(triangles) + " (shadow " + std::to_string(shadowTriangles) + ", static " +
               std::to_string(staticTriangles) + ", instanced " + std::to_string(instancedTriangles) +
               "), instanced batches " + std::to_string(instancedBatches) + " (" +
               std::to_string(instances) + " objects), static batches " + std::to_string(staticBatches) +
               ", visible renderers " + std::to_string(visibleRenderers) + ", culled " + std::to_string(culledRenderers) +
               ", cameras " + std::to_string(cameras) + ", uploaded bytes " + std::to_string(uploadedBytes) + " (meshes " + Up(UploadKind::Mesh) + ", merged " +
               Up(UploadKind::Merged) + ", kept instances " + Up(UploadKind::KeptInstances) + ", instances " +
               Up(UploadKind::Instances) + ", particles " + Up(UploadKind::Particles) + ", UI " + Up(UploadKind::Ui) +
               ", textures " + Up(UploadKind::Texture) + ")";
    }

private:
    std::string Up(UploadKind k) const { return std::to_string(Uploaded(k)); }
};

} // namespace engine
