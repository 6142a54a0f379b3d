#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLook.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShadowMap.h"

namespace engine {

ENGINE_SUBSYSTEM(RenderSystem)

namespace {

struct Overlay {
    int id;
    int order;
    std::function<void()> draw;
};

struct InstanceData {
    float model[16];
    float color[4];
};
static_assert(sizeof(InstanceData) == 80);

constexpr int MAX_INSTANCES_PER_DRAW = 1024;
// Small meshes (a shopper's limbs, a can of a pyramid, a door's hinge) of one
// look are merged on the fly into one draw: below this many vertices each,
// up to MAX_MERGED_VERTICES in a draw.
constexpr int MAX_MERGE_PART_VERTICES = 600;
constexpr size_t MAX_MERGED_VERTICES = 48000;
// The parts of a merged mesh keep their own vertices and are placed by a
// block of matrices, so what moves sends its matrix again, not its vertices.
constexpr size_t MAX_MERGED_PARTS = static_cast<size_t>(engine::MAX_MERGED_PARTS);
constexpr size_t PARTS_BLOCK_BYTES = MAX_MERGED_PARTS * sizeof(Matrix4x4);
// Fewer instances of one mesh than this are merged rather than instanced.
constexpr size_t MIN_INSTANCED_RUN = 8;

enum class Tint {
    Material, // the material's colour from its uniform
    Instance, // per instance, the material's colour in the instance data
    Baked     // in the vertices of a merged mesh
};

struct State {
    std::vector<Renderer*> renderers;
    std::unordered_map<Renderer*, size_t> index;
    std::vector<Overlay> overlays;
    int nextOverlay = 1;
    RenderStats last;
    bool instancing = true;
    bool merging = true;
    DrawList list;
    std::vector<Renderer*> casters;
    ShadowMap shadow;
    unsigned instanceBuffer = 0;
    uint32_t instanceGeneration = 0;
    size_t instanceCapacity = 0;
    size_t instanceOffset = 0; // next free byte of the ring
    // Each instanced run (one mesh's instances in a pass: products on the
    // shelves) has storage of its own, kept while it is drawn; only the
    // instances that changed or came into view are written again.
    struct KeptInstances {
        unsigned buffer = 0;
        uint32_t generation = 0;
        size_t bytes = 0;
        int64_t usedFrame = 0;
        std::vector<InstanceData> data; // what the buffer holds (its whole capacity)
        std::vector<uint64_t> ids;      // whose instance each slot holds
        size_t start = 0, count = 0;    // the slots drawn last
    };
    std::unordered_map<uint64_t, KeptInstances> keptInstances;
    size_t keptBytes = 0;
    // Runs and merged meshes met so far this frame, by what they are made
    // of: a second one alike (another camera, a twin shopper) is told apart.
    std::unordered_map<uint64_t, int> occurrences;
    std::vector<InstanceData> instances;
    std::vector<uint64_t> instanceIds;
    // Looks of the materials met this view: items of one look sort together.
    std::map<MaterialLook, int> looks;
    std::unordered_map<const Material*, int> lookOf;
    // Meshes merged from small parts of one look, kept by what went into them
    // (the objects, their meshes and colours; not where they stand): a run
    // of the same objects as in the last frames is drawn from the mesh
    // already on the GPU, and only the matrices of the parts that moved are
    // sent. Unused ones go back to the spares after a frame, keeping their
    // GPU storage.
    struct Merged {
        std::unique_ptr<Mesh> mesh;
        unsigned block = 0; // the parts' matrices (a uniform buffer)
        uint32_t generation = 0;
        std::vector<Matrix4x4> placed; // what the block holds
        int64_t usedFrame = 0;
    };
    std::unordered_map<uint64_t, Merged> mergedByContent;
    std::vector<Merged> mergedSpares;
    int64_t frame = 0;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<size_t> mergeRun;
    std::vector<Vertex> mergeVertices;
    std::vector<uint32_t> mergeIndices;
    std::vector<uint16_t> mergePartIndices;
    std::vector<Matrix4x4> mergeMatrices;
    // Frame values already given to a program during this view.
    std::unordered_map<unsigned, int> programStamp;
    int viewStamp = 0;
    // The reduced-resolution target of the screen cameras, while a frame draws into it.
    float screenScale = 1.f;
    Color barColor{0.f, 0.f, 0.f, 1.f};
    std::unique_ptr<RenderTexture> scaledScreen;
    RenderTexture* screenTarget = nullptr;
    int screenTargetWidth = 0, screenTargetHeight = 0;
    unsigned blitVao = 0;
    uint32_t blitGeneration = 0;
};
State& S() {
    static State s;
    return s;
}

bool IsTransparent(const Material& m) { return m.IsTransparent() || m.RenderQueue() >= 2500; }

// How far past the light's shadow distance a caster may stand and still
// throw a shadow into it (a rack's shadow is under 2 m long in the sun).
constexpr float SHADOW_CASTER_MARGIN = 4.f;

float DistanceTo(const Bounds& b, const Vector3& p) {
    return glm::length(glm::max(glm::abs(p - b.center) - b.extents, Vector3(0.f)));
}

// Past the fog's end the lit and unlit shaders paint the fog colour alone;
// when the camera clears to that colour, static geometry there cannot be
// seen. Infinite when it could be.
float FullyFoggedBeyond(const Camera& camera) {
    const EnvironmentValues& env = RenderSettings::Current();
    if (!env.fog || !(env.fogEnd > env.fogStart) || camera.ClearFlags() != CameraClearFlags::SolidColor)
        return std::numeric_limits<float>::infinity();
    const Color& bg = camera.BackgroundColor();
    const Color& fog = env.fogColor;
    const float same = 1.5f / 255.f;
    if (std::fabs(bg.r - fog.r) > same || std::fabs(bg.g - fog.g) > same || std::fabs(bg.b - fog.b) > same)
        return std::numeric_limits<float>::infinity();
    return env.fogEnd;
}

// Draws the item with its mesh's coarse stand-in, when it has one.
void UseCoarse(DrawItem& d) {
    if (d.custom || d.indexCount || !d.mesh || !d.mesh->Coarse()) return;
    d.matrix = d.matrix * glm::scale(Matrix4x4(1.f), d.mesh->CoarseScale());
    d.mesh = d.mesh->Coarse().get();
}

struct ShadowInfo {
    bool enabled = false;
    Matrix4x4 viewProj{1.f};
    unsigned texture = 0;
    float texel = 0.f;
    float strength = 0.f;
    float distance = 0.f; // shadows fade out toward this distance from the camera
    float normalBias = 0.f;
};

void SetViewUniforms(const Shader& sh, const ViewContext& v, const ShadowInfo& shadow) {
    State& s = S();
    auto [it, inserted] = s.programStamp.try_emplace(sh.Program(), -1);
    if (it->second == s.viewStamp) return;
    it->second = s.viewStamp;
    sh.Set(ShaderUniform::ViewProj, v.viewProj);
    sh.Set(ShaderUniform::CameraPos, v.cameraPosition);
    sh.Set(ShaderUniform::CameraRight, v.cameraRight);
    sh.Set(ShaderUniform::CameraUp, v.cameraUp);
    if (v.shadowPass) return;
    const EnvironmentValues& env = RenderSettings::Current();
    Light* light = Light::Main();
    if (light) {
        Color c = light->GetColor();
        float i = light->Intensity();
        sh.Set(ShaderUniform::LightDir, light->Direction());
        sh.Set(ShaderUniform::LightColor, Vector3(c.r * i, c.g * i, c.b * i));
    } else {
        sh.Set(ShaderUniform::LightDir, Vector3(0.f, -1.f, 0.f));
        sh.Set(ShaderUniform::LightColor, Vector3(0.f));
    }
    sh.Set(ShaderUniform::AmbientSky, Vector3(env.ambientSky.r, env.ambientSky.g, env.ambientSky.b));
    sh.Set(ShaderUniform::AmbientGround, Vector3(env.ambientGround.r, env.ambientGround.g, env.ambientGround.b));
    sh.Set(ShaderUniform::Fog, Vector4(env.fogStart, env.fogEnd, env.fog ? 1.f : 0.f, 0.f));
    sh.Set(ShaderUniform::FogColor, Vector3(env.fogColor.r, env.fogColor.g, env.fogColor.b));
    sh.Set(ShaderUniform::LightViewProj, shadow.viewProj);
    sh.Set(ShaderUniform::Shadow, Vector4(shadow.strength, shadow.texel, shadow.enabled ? 1.f : 0.f, shadow.distance));
    sh.Set(ShaderUniform::ShadowNormalBias, shadow.normalBias);
    if (sh.Has(ShaderUniform::ShadowMap))
        GraphicsDevice::BindTexture(1, shadow.enabled ? shadow.texture : 0);
}

// Binds the program and values of `m`; null when it cannot draw.
const Shader* BindMaterial(Material& m, bool instanced, bool receiveShadows, const ViewContext& v,
                           const ShadowInfo& shadow, Tint tint = Tint::Material) {
    const ShaderKind kind = v.shadowPass ? ShaderKind::ShadowCaster : m.Shader();
    // Baked colours come with merged parts, which the parts variant places.
    const Shader* sh = tint == Tint::Baked
                           ? Shader::GetParts(kind)
                           : Shader::Get(kind, instanced && m.Shader() != ShaderKind::Particles && m.Shader() != ShaderKind::UI);
    if (!sh) return nullptr;
    sh->Use();
    SetViewUniforms(*sh, v, shadow);
    GraphicsDevice::SetCull(m.Cull());
    if (v.shadowPass) {
        GraphicsDevice::SetBlend(BlendMode::Opaque);
        GraphicsDevice::SetDepth(true, true);
        return sh;
    }
    GraphicsDevice::SetBlend(m.Blend());
    GraphicsDevice::SetDepth(true, m.DepthWrite());
    sh->Set(ShaderUniform::Color, tint == Tint::Material ? m.GetColor() : Color::White());
    const Color& e = m.Emission();
    sh->Set(ShaderUniform::Emission, Vector3(e.r, e.g, e.b));
    Vector2 sc = m.TextureScale(), of = m.TextureOffset();
    sh->Set(ShaderUniform::UVTransform, Vector4(sc.x, sc.y, of.x, of.y));
    unsigned tex = m.MainTexture() ? m.MainTexture()->NativeHandle() : 0;
    GraphicsDevice::BindTexture(0, tex ? tex : GraphicsDevice::WhiteTexture());
    bool vertexColors = tint == Tint::Baked || m.VertexColors();
    sh->Set(ShaderUniform::Flags, Vector4(tex ? 1.f : 0.f, vertexColors ? 1.f : 0.f, receiveShadows ? 1.f : 0.f, 0.f));
    return sh;
}

// Room for a few frames of instance data: new storage once per wrap.
constexpr size_t INSTANCE_RING_BYTES = 1u << 20;

void EnsureInstanceBuffer(size_t bytes) {
    State& s = S();
    if (s.instanceGeneration != GraphicsDevice::ContextGeneration()) {
        s.instanceBuffer = 0;
        s.instanceCapacity = 0;
        s.instanceGeneration = GraphicsDevice::ContextGeneration();
    }
    if (!s.instanceBuffer) glGenBuffers(1, &s.instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    if (bytes > s.instanceCapacity || s.instanceCapacity == 0) {
        s.instanceCapacity = std::max({bytes * 4, s.instanceCapacity * 2, INSTANCE_RING_BYTES});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity), nullptr, GL_STREAM_DRAW);
        s.instanceOffset = 0;
    } else if (s.instanceOffset + bytes > s.instanceCapacity) {
        // Wrapped round: fresh storage, the old one lives on until its draws are done.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity), nullptr, GL_STREAM_DRAW);
        s.instanceOffset = 0;
    }
}

// Mixes one more word into a hash of what a run or a merged mesh is made of.
inline uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

// `key` told apart from the runs of the same make drawn before it this frame.
uint64_t Occurrence(uint64_t key) {
    const int n = S().occurrences[key]++;
    return n ? Mix(key, static_cast<uint64_t>(n)) : key;
}

// Writes into a kept buffer the stretches of `now` that differ from what it
// holds (`held`, which then matches); returns the bytes written. Stretches a
// few unchanged elements apart go in one write.
template <class T> size_t WriteChanged(GLenum target, std::vector<T>& held, const T* now, size_t count) {
    constexpr size_t MAX_GAP = 3;
    auto same = [&](size_t i) { return std::memcmp(&held[i], &now[i], sizeof(T)) == 0; };
    size_t written = 0;
    size_t i = 0;
    while (i < count) {
        if (same(i)) {
            ++i;
            continue;
        }
        size_t last = i + 1, gap = 0; // one past the last changed element
        for (size_t k = last; k < count && gap <= MAX_GAP; ++k) {
            if (same(k)) ++gap;
            else {
                last = k + 1;
                gap = 0;
            }
        }
        const size_t bytes = (last - i) * sizeof(T);
        glBufferSubData(target, static_cast<GLintptr>(i * sizeof(T)), static_cast<GLsizeiptr>(bytes), now + i);
        std::memcpy(&held[i], now + i, bytes);
        written += bytes;
        i = last;
    }
    return written;
}

// Leaves the buffer holding `data` bound to GL_ARRAY_BUFFER, with where the
// data starts in it. Each run (one mesh's instances in one pass) keeps
// storage of its own from frame to frame and only what changed is written:
// the instances that moved, and, as the view goes down the aisle, those that
// came into it. The objects keep one order (by id), so when some leave at
// the front and others come in at the back, the draw starts further on in
// the storage and only the newcomers are written after the others.
bool BindInstanceData(const std::vector<InstanceData>& data, const std::vector<uint64_t>& ids, uint64_t run,
                      size_t& base) {
    State& s = S();
    const size_t n = data.size();
    auto [it, fresh] = s.keptInstances.try_emplace(run);
    State::KeptInstances& kept = it->second;
    if (!fresh && kept.generation != GraphicsDevice::ContextGeneration()) {
        kept.buffer = 0;
        kept.data.clear();
        kept.ids.clear();
    }
    kept.generation = GraphicsDevice::ContextGeneration();
    kept.usedFrame = s.frame;
    if (!kept.buffer) glGenBuffers(1, &kept.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, kept.buffer);
    const size_t capacity = kept.data.size();
    // Where the first object of this frame stood last frame, if the objects
    // from there on are the first ones now.
    size_t start = 0, carried = 0;
    bool slid = false;
    if (!ids.empty() && kept.count > 0) {
        const auto from = kept.ids.begin() + static_cast<std::ptrdiff_t>(kept.start);
        const auto to = from + static_cast<std::ptrdiff_t>(kept.count);
        const auto at = std::find(from, to, ids.front());
        if (at != to) {
            const size_t overlap = static_cast<size_t>(to - at);
            if (overlap <= n && std::equal(at, to, ids.begin()) && kept.start + static_cast<size_t>(at - from) + n <= capacity) {
                start = kept.start + static_cast<size_t>(at - from);
                carried = overlap;
                slid = true;
            }
        }
    }
    size_t written = 0;
    if (slid) {
        // Those carried over are written where they changed, the newcomers after them.
        if (carried) {
            for (size_t i = 0; i < carried; ++i)
                if (std::memcmp(&kept.data[start + i], &data[i], sizeof(InstanceData)) != 0) {
                    size_t j = i + 1;
                    while (j < carried && std::memcmp(&kept.data[start + j], &data[j], sizeof(InstanceData)) != 0) ++j;
                    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>((start + i) * sizeof(InstanceData)),
                                    static_cast<GLsizeiptr>((j - i) * sizeof(InstanceData)), &data[i]);
                    std::memcpy(&kept.data[start + i], &data[i], (j - i) * sizeof(InstanceData));
                    written += (j - i) * sizeof(InstanceData);
                    i = j;
                }
        }
        if (n > carried) {
            const size_t bytes = (n - carried) * sizeof(InstanceData);
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>((start + carried) * sizeof(InstanceData)),
                            static_cast<GLsizeiptr>(bytes), &data[carried]);
            std::memcpy(&kept.data[start + carried], &data[carried], bytes);
            written += bytes;
        }
    } else if (n <= capacity) {
        // From the storage's start again, written where it differs.
        start = 0;
        written = WriteChanged(GL_ARRAY_BUFFER, kept.data, data.data(), n);
    } else {
        start = 0;
        // Room for the run to grow and slide along before it is laid out anew.
        const size_t grown = std::max<size_t>(n * 2, 64);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grown * sizeof(InstanceData)), nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(InstanceData)), data.data());
        s.keptBytes += (grown - capacity) * sizeof(InstanceData);
        kept.bytes = grown * sizeof(InstanceData);
        kept.data.assign(data.begin(), data.end());
        kept.data.resize(grown);
        kept.ids.resize(grown);
        written = n * sizeof(InstanceData);
    }
    if (kept.ids.size() < kept.data.size()) kept.ids.resize(kept.data.size());
    std::copy(ids.begin(), ids.end(), kept.ids.begin() + static_cast<std::ptrdiff_t>(start));
    kept.start = start;
    kept.count = n;
    if (written) GraphicsDevice::CountUpload(written, UploadKind::KeptInstances);
    base = start * sizeof(InstanceData);
    return true;
}

// Kept instance storage not drawn in the last frame is given back, and the
// oldest goes first when too much is kept.
void RetireKeptInstances() {
    State& s = S();
    constexpr size_t MAX_KEPT_BYTES = 32u << 20;
    s.occurrences.clear();
    for (auto it = s.keptInstances.begin(); it != s.keptInstances.end();) {
        const bool stale = it->second.usedFrame < s.frame - 1 || s.keptBytes > MAX_KEPT_BYTES;
        if (!stale) {
            ++it;
            continue;
        }
        GraphicsDevice::DeleteBuffer(it->second.buffer, it->second.generation);
        s.keptBytes -= it->second.bytes;
        it = s.keptInstances.erase(it);
    }
}

void DrawInstanced(Mesh& mesh, const std::vector<InstanceData>& data, const std::vector<uint64_t>& ids, uint64_t run,
                   bool shadowPass) {
    if (!mesh.Bind()) return;
    size_t base = 0;
    if (!BindInstanceData(data, ids, run, base)) return;
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(static_cast<GLuint>(4 + c));
        glVertexAttribPointer(static_cast<GLuint>(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(base + static_cast<size_t>(c) * 16)));
        glVertexAttribDivisor(static_cast<GLuint>(4 + c), 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<void*>(base + 64));
    glVertexAttribDivisor(8, 1);
    mesh.DrawBound(static_cast<int>(data.size()), shadowPass);
    for (GLuint a = 4; a <= 8; ++a) {
        glVertexAttribDivisor(a, 0);
        glDisableVertexAttribArray(a);
    }
    RenderStats& st = GraphicsDevice::Stats();
    ++st.instancedBatches;
    st.instances += static_cast<int>(data.size());
    st.instancedTriangles += mesh.TriangleCount() * static_cast<int>(data.size());
}

bool Receives(const DrawItem& d) { return d.renderer ? d.renderer->ReceiveShadows() : false; }

// Items of one look (the shadow pass: one culling) and shadow switch draw together.
bool SameGroup(const DrawItem& a, const DrawItem& b, const ViewContext& v) {
    if (v.shadowPass) return a.material->Cull() == b.material->Cull();
    return a.look == b.look && Receives(a) == Receives(b);
}

// Items from `first` on that one instanced draw can take.
size_t InstancedRun(const std::vector<DrawItem>& items, size_t first, size_t end, const ViewContext& v) {
    const DrawItem& d = items[first];
    size_t j = first + 1;
    if (d.indexCount) return 1; // a run of a batch's pieces draws alone
    while (j < end && j - first < MAX_INSTANCES_PER_DRAW && !items[j].custom && items[j].mesh == d.mesh &&
           !items[j].indexCount && items[j].material->EnableInstancing() && SameGroup(d, items[j], v))
        ++j;
    return j - first;
}

// The renderer's instance id with the part it gave the item.
uint64_t ItemId(const DrawItem& d) { return d.renderer ? d.renderer->GetInstanceID() << 24 | (d.part & 0xffffffu) : 0; }

bool Mergeable(const DrawItem& d) {
    return !d.custom && d.mesh && !d.indexCount && !(d.renderer && d.renderer->IsStaticBatch()) &&
           d.mesh->VertexCount() <= MAX_MERGE_PART_VERTICES && BuiltinShaders::HasPartsVariant(d.material->Shader());
}

// Everything a merged mesh is made of: the objects in their order, their
// meshes (and revisions), which ones are mirrored, their colours, and the
// pass. Where the parts stand is not in it: that is the parts' block.
uint64_t MergeKey(const std::vector<DrawItem>& items, const std::vector<size_t>& parts, bool shadowPass) {
    uint64_t h = shadowPass ? 0x9e3779b97f4a7c15ull : 0x51afd7ed558ccd3dull;
    auto bits = [](float f) { return static_cast<uint64_t>(std::bit_cast<uint32_t>(f)); };
    for (size_t k : parts) {
        const DrawItem& d = items[k];
        h = Mix(h, d.id);
        h = Mix(h, reinterpret_cast<uintptr_t>(d.mesh));
        h = Mix(h, d.mesh->Revision() | (glm::determinant(glm::mat3(d.matrix)) < 0.f ? 1ull << 40 : 0));
        if (shadowPass) continue;
        const Color& c = d.material->GetColor();
        h = Mix(h, bits(c.r) | bits(c.g) << 32);
        h = Mix(h, bits(c.b) | bits(c.a) << 32);
        h = Mix(h, d.material->VertexColors() ? 1u : 0u);
    }
    return h;
}

// A mesh of the items `parts`, each in its own space with the index of its
// part, each vertex coloured as its material would shade it; its block of
// matrices places the parts in the world and is written where they moved.
State::Merged& MergeParts(const std::vector<DrawItem>& items, const std::vector<size_t>& parts, bool shadowPass) {
    State& s = S();
    const uint64_t key = Occurrence(MergeKey(items, parts, shadowPass));
    auto [entry, fresh] = s.mergedByContent.try_emplace(key);
    State::Merged& merged = entry->second;
    merged.usedFrame = s.frame;
    if (fresh) {
        if (!s.mergedSpares.empty()) {
            merged = std::move(s.mergedSpares.back());
            s.mergedSpares.pop_back();
            merged.usedFrame = s.frame;
            merged.placed.clear();
        } else {
            merged.mesh = std::make_unique<Mesh>();
            merged.mesh->SetName("Merged parts");
            merged.mesh->SetIndexFormat(IndexFormat::UInt32);
            merged.mesh->SetStreamed(true);
        }
        Mesh& out = *merged.mesh;
        std::vector<Vertex>& verts = s.mergeVertices;
        std::vector<uint32_t>& idx = s.mergeIndices;
        std::vector<uint16_t>& partOf = s.mergePartIndices;
        verts.clear();
        idx.clear();
        partOf.clear();
        for (size_t p = 0; p < parts.size(); ++p) {
            const DrawItem& d = items[parts[p]];
            const bool mirrored = glm::determinant(glm::mat3(d.matrix)) < 0.f;
            const Material& mat = *d.material;
            const bool ownColours = mat.VertexColors();
            const Color32 flat = Color32::From(mat.GetColor());
            const uint32_t base = static_cast<uint32_t>(verts.size());
            for (const Vertex& src : d.mesh->Vertices()) {
                Vertex w = src;
                if (!shadowPass) {
                    if (!ownColours) w.color = flat;
                    else if (!(flat == Color32{}))
                        w.color = Color32::From(MaterialLook::Baked(
                            mat, Color(src.color.r / 255.f, src.color.g / 255.f, src.color.b / 255.f, src.color.a / 255.f)));
                }
                verts.push_back(w);
                partOf.push_back(static_cast<uint16_t>(p));
            }
            MeshCombine::AppendTriangles(idx, d.mesh->Indices(), base, mirrored);
        }
        out.SetVertices(verts);
        out.SetIndices(idx);
        out.SetPartIndices(partOf);
    }
    return merged;
}

// Writes the parts' matrices into the merged mesh's block where they changed
// and binds it for the parts shaders.
bool PlaceParts(State::Merged& merged, const std::vector<DrawItem>& items, const std::vector<size_t>& parts) {
    State& s = S();
    if (merged.generation != GraphicsDevice::ContextGeneration()) {
        merged.block = 0;
        merged.placed.clear();
        merged.generation = GraphicsDevice::ContextGeneration();
    }
    glBindBuffer(GL_UNIFORM_BUFFER, merged.block);
    if (!merged.block) {
        glGenBuffers(1, &merged.block);
        glBindBuffer(GL_UNIFORM_BUFFER, merged.block);
        // The whole block the shader declares, written part by part.
        glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(PARTS_BLOCK_BYTES), nullptr, GL_DYNAMIC_DRAW);
    }
    std::vector<Matrix4x4>& now = s.mergeMatrices;
    now.clear();
    for (size_t k : parts) now.push_back(items[k].matrix);
    size_t written = 0;
    if (merged.placed.size() != now.size()) {
        merged.placed = now;
        written = now.size() * sizeof(Matrix4x4);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(written), now.data());
    } else {
        written = WriteChanged(GL_UNIFORM_BUFFER, merged.placed, now.data(), now.size());
    }
    if (written) GraphicsDevice::CountUpload(written, UploadKind::Merged);
    glBindBufferBase(GL_UNIFORM_BUFFER, PARTS_BLOCK_BINDING, merged.block);
    return true;
}

// Merged meshes not drawn in the last frame become spares (a few dozen kept).
void RetireMerged() {
    State& s = S();
    constexpr size_t MAX_SPARES = 32;
    for (auto it = s.mergedByContent.begin(); it != s.mergedByContent.end();) {
        if (it->second.usedFrame >= s.frame - 1) {
            ++it;
            continue;
        }
        if (s.mergedSpares.size() < MAX_SPARES) s.mergedSpares.push_back(std::move(it->second));
        else GraphicsDevice::DeleteBuffer(it->second.block, it->second.generation);
        it = s.mergedByContent.erase(it);
    }
}

// Draws items [begin, end): runs of one instanced mesh and look as instances
// (each with its material's colour), runs of small meshes of one look merged
// into one mesh, the rest one by one.
void Submit(std::vector<DrawItem>& items, size_t begin, size_t end, const ViewContext& v, const ShadowInfo& shadow) {
    State& s = S();
    size_t i = begin;
    while (i < end) {
        DrawItem& d = items[i];
        Material& m = *d.material;
        bool receive = Receives(d);
        if (d.custom) {
            if (d.renderer == nullptr) { // drawn with an earlier system of its material
                ++i;
                continue;
            }
            if (auto* ps = dynamic_cast<ParticleSystem*>(d.renderer)) {
                // Systems of one material draw together: added light in any
                // order from the whole list, blended ones while adjacent.
                const bool anyOrder = m.Blend() == BlendMode::Additive;
                s.particleSystems.assign(1, ps);
                for (size_t k = i + 1; k < end; ++k) {
                    DrawItem& o = items[k];
                    auto* other = o.custom && o.material == d.material ? dynamic_cast<ParticleSystem*>(o.renderer) : nullptr;
                    if (!other) {
                        if (anyOrder) continue;
                        break;
                    }
                    s.particleSystems.push_back(other);
                    o.renderer = nullptr;
                }
                if (BindMaterial(m, false, receive, v, shadow)) ParticleSystem::DrawMany(v, m, s.particleSystems);
                ++i;
                continue;
            }
            if (const Shader* sh = BindMaterial(m, false, receive, v, shadow)) {
                (void)sh;
                d.renderer->DrawCustom(v, m);
            }
            ++i;
            continue;
        }
        size_t j = i + 1;
        if (s.instancing && m.EnableInstancing() && !IsTransparent(m)) {
            j = i + InstancedRun(items, i, end, v);
            // A few small instances go into the merged draw of their look instead.
            const bool few = s.merging && j - i < MIN_INSTANCED_RUN && Mergeable(d);
            if (j - i > 1 && !few) {
                if (BindMaterial(m, true, receive, v, shadow, Tint::Instance)) {
                    s.instances.clear();
                    s.instanceIds.clear();
                    // The run is named by its mesh and pass (and which of the
                    // mesh's runs it is this frame).
                    const uint64_t run = Mix(Mix(reinterpret_cast<uintptr_t>(d.mesh), d.mesh->Revision()), v.shadowPass ? 1 : 2);
                    for (size_t k = i; k < j; ++k) {
                        s.instanceIds.push_back(items[k].id);
                        InstanceData inst;
                        std::memcpy(inst.model, glm::value_ptr(items[k].matrix), sizeof inst.model);
                        const Color& c = items[k].material->GetColor();
                        inst.color[0] = c.r;
                        inst.color[1] = c.g;
                        inst.color[2] = c.b;
                        inst.color[3] = c.a;
                        s.instances.push_back(inst);
                    }
                    DrawInstanced(*d.mesh, s.instances, s.instanceIds, Occurrence(run), v.shadowPass);
                }
                i = j;
                continue;
            }
        }
        if (s.merging && Mergeable(d)) {
            // Consecutive items only: see-through ones keep their far-to-near
            // order inside the merged mesh. Particles already drawn with
            // others of their material are passed over.
            size_t vertices = static_cast<size_t>(d.mesh->VertexCount());
            s.mergeRun.assign(1, i);
            j = i + 1;
            for (; j < end; ++j) {
                const DrawItem& o = items[j];
                if (o.custom && !o.renderer) continue;
                if (!Mergeable(o) || !SameGroup(d, o, v) || s.mergeRun.size() >= MAX_MERGED_PARTS ||
                    vertices + static_cast<size_t>(o.mesh->VertexCount()) > MAX_MERGED_VERTICES)
                    break;
                if (s.instancing && o.material->EnableInstancing() && InstancedRun(items, j, end, v) >= MIN_INSTANCED_RUN)
                    break; // many of one mesh: drawn as instances

                vertices += static_cast<size_t>(o.mesh->VertexCount());
                s.mergeRun.push_back(j);
            }
            if (s.mergeRun.size() > 1) {
                if (BindMaterial(m, false, receive, v, shadow, Tint::Baked)) {
                    State::Merged& merged = MergeParts(items, s.mergeRun, v.shadowPass);
                    if (merged.mesh->Bind() && PlaceParts(merged, items, s.mergeRun)) {
                        merged.mesh->DrawBound(1, v.shadowPass);
                        ++GraphicsDevice::Stats().mergedBatches;
                    }
                }
                i = j;
                continue;
            }
        }
        j = i + 1;
        if (const Shader* sh = BindMaterial(m, false, receive, v, shadow)) {
            if (d.mesh->Bind()) {
                sh->Set(ShaderUniform::Model, d.matrix);
                if (d.indexCount) d.mesh->DrawBoundRange(d.firstIndex, d.indexCount, v.shadowPass);
                else d.mesh->DrawBound(1, v.shadowPass);
                if (d.renderer && d.renderer->IsStaticBatch()) {
                    ++GraphicsDevice::Stats().staticBatches;
                    GraphicsDevice::Stats().staticTriangles += d.indexCount ? d.indexCount / 3 : d.mesh->TriangleCount();
                }
            }
        }
        i = j;
    }
}

// Gives each item the index of its material's look.
void AssignLooks(std::vector<DrawItem>& items) {
    State& s = S();
    s.lookOf.clear();
    for (DrawItem& d : items) {
        if (d.custom) continue;
        auto [it, fresh] = s.lookOf.try_emplace(d.material, 0);
        if (fresh) {
            MaterialLook look = MaterialLook::Of(*d.material);
            auto found = s.looks.find(look);
            if (found == s.looks.end()) {
                found = s.looks.emplace(look, static_cast<int>(s.looks.size())).first;
            }
            it->second = found->second;
        }
        d.look = it->second;
    }
}

ViewContext MakeView(const Matrix4x4& view, const Matrix4x4& proj) {
    ViewContext v;
    v.view = view;
    v.projection = proj;
    v.viewProj = proj * view;
    Matrix4x4 inv = glm::inverse(view);
    v.cameraPosition = Vector3(inv[3]);
    v.cameraRight = Vec3::Normalized(Vector3(inv[0]));
    v.cameraUp = Vec3::Normalized(Vector3(inv[1]));
    v.cameraForward = Vec3::Normalized(-Vector3(inv[2])); // eye space looks down -z
    return v;
}

ShadowInfo RenderShadows(const Camera& camera, bool anyReceiver) {
    State& s = S();
    ShadowInfo info;
    Light* light = Light::Main();
    if (!light || light->Shadows() == LightShadows::None || !anyReceiver) return info;
    if (!s.shadow.Begin(camera, *light)) return info;
    ViewContext lv = MakeView(s.shadow.LightView(), s.shadow.LightProjection());
    lv.shadowPass = true;
    ++s.viewStamp;
    Frustum frustum(lv.viewProj);
    LayerMask mask = camera.CullingMask();
    s.list.Clear();
    // Casters further from the camera than the shadows reach (and a shadow's
    // length past that) cannot darken anything drawn with a shadow.
    const Vector3 eye = camera.GetTransform().Position();
    const float reach = light->ShadowDistance() + SHADOW_CASTER_MARGIN;
    s.list.SetView(&frustum, eye, reach);
    for (Renderer* r : s.renderers) {
        if (!r->CastShadows() || r->IsStaticBatched() || !mask.Contains(r->GetGameObject().Layer())) continue;
        const Bounds b = r->WorldBounds();
        if (DistanceTo(b, eye) > reach || !frustum.Intersects(b)) continue;
        r->Collect(s.list, camera);
    }
    s.list.SetView(nullptr, eye, std::numeric_limits<float>::infinity());
    auto& items = s.list.Items();
    std::erase_if(items, [](const DrawItem& d) { return d.custom || IsTransparent(*d.material); });
    for (DrawItem& d : items) {
        d.id = ItemId(d);
        // A shadow map texel is a few centimetres: instanced things (the
        // products) throw the same shadows from their coarse shapes, and of
        // many sizes share a draw. Merged parts turn coarse where the camera
        // draws them coarse.
        if (s.instancing && d.material->EnableInstancing()) {
            UseCoarse(d);
        } else if (d.mesh && d.mesh->Coarse()) {
            const Vector3 offset = Vector3(d.matrix[3]) - eye;
            if (glm::dot(offset, offset) > Mesh::COARSE_BEYOND * Mesh::COARSE_BEYOND) UseCoarse(d);
        }
    }
    // Depth only: what culls alike draws alike, instanced meshes together,
    // in the same order every frame.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->Cull() != b.material->Cull()) return a.material->Cull() < b.material->Cull();
        if (a.material->EnableInstancing() != b.material->EnableInstancing()) return a.material->EnableInstancing();
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.material != b.material) return a.material < b.material;
        return a.id < b.id;
    });
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    // One caster program for all: group by mesh alone when instancing.
    Submit(items, 0, items.size(), lv, info);
    glDisable(GL_POLYGON_OFFSET_FILL);
    info.enabled = true;
    info.viewProj = s.shadow.LightViewProj();
    info.texture = s.shadow.DepthTexture();
    info.texel = s.shadow.TexelSize();
    info.strength = Mathf::Clamp01(light->ShadowStrength());
    info.distance = std::max(camera.NearClipPlane() + 0.01f, std::min(camera.FarClipPlane(), light->ShadowDistance()));
    info.normalBias = light->ShadowNormalBias();
    if (light->Shadows() == LightShadows::Hard) info.texel *= 0.35f;
    return info;
}

} // namespace

void RenderSystem::Register(Renderer& r) {
    State& s = S();
    if (s.index.count(&r)) return;
    s.index[&r] = s.renderers.size();
    s.renderers.push_back(&r);
}

void RenderSystem::Unregister(Renderer& r) {
    State& s = S();
    auto it = s.index.find(&r);
    if (it == s.index.end()) return;
    size_t i = it->second;
    s.index.erase(it);
    if (i + 1 != s.renderers.size()) {
        s.renderers[i] = s.renderers.back();
        s.index[s.renderers[i]] = i;
    }
    s.renderers.pop_back();
}

const std::vector<Renderer*>& RenderSystem::Renderers() { return S().renderers; }

void RenderSystem::SetInstancingEnabled(bool enabled) { S().instancing = enabled; }
bool RenderSystem::InstancingEnabled() { return S().instancing; }
void RenderSystem::SetMergingEnabled(bool enabled) { S().merging = enabled; }
bool RenderSystem::MergingEnabled() { return S().merging; }

bool RenderSystem::StreamInstanceData(const void* data, size_t bytes, size_t& offset, UploadKind kind) {
    if (!GraphicsDevice::IsReady()) return false;
    State& s = S();
    EnsureInstanceBuffer(bytes);
    offset = s.instanceOffset;
    // Nothing drawn so far reads the range written now: no need to wait.
    void* dst = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                                 GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (dst) {
        std::memcpy(dst, data, bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
    }
    // Attribute offsets stay aligned for any instance layout.
    s.instanceOffset = (offset + bytes + 255) & ~size_t(255);
    GraphicsDevice::CountUpload(bytes, kind);
    return true;
}

namespace {
// Culls the registered renderers for `camera` and collects what it draws into
// `drawn`, opaque first (sorted by state), then transparent (far to near).
// Returns whether any lit item receives shadows.
bool CollectView(Camera& camera, const ViewContext& v, std::vector<DrawItem>& drawn) {
    State& s = S();
    RenderStats& st = GraphicsDevice::Stats();
    Frustum frustum(v.viewProj);
    LayerMask mask = camera.CullingMask();
    s.list.Clear();
    s.list.SetView(&frustum, v.cameraPosition, FullyFoggedBeyond(camera));
    for (Renderer* r : s.renderers) {
        if (r->IsStaticBatched() || r->ShadowsOnly() || !mask.Contains(r->GetGameObject().Layer())) continue;
        if (!frustum.Intersects(r->WorldBounds())) {
            ++st.culledRenderers;
            continue;
        }
        ++st.visibleRenderers;
        r->Collect(s.list, camera);
    }
    s.list.SetView(nullptr, v.cameraPosition, std::numeric_limits<float>::infinity());
    auto& items = s.list.Items();
    bool anyReceiver = false;
    const float coarseBeyond2 = Mesh::COARSE_BEYOND * Mesh::COARSE_BEYOND;
    for (DrawItem& d : items) {
        d.distance = glm::dot(Vector3(d.matrix[3]) - v.cameraPosition, v.cameraForward);
        d.id = ItemId(d);
        // Far things (products on the shelves, shoppers down the aisle) are
        // drawn coarse; one unit shape stands in for every size, so far
        // instances of many sizes share draws.
        if (!d.custom && d.mesh && d.mesh->Coarse()) {
            const Vector3 offset = Vector3(d.matrix[3]) - v.cameraPosition;
            if (glm::dot(offset, offset) > coarseBeyond2) UseCoarse(d);
        }
        if (!anyReceiver && d.renderer && d.renderer->ReceiveShadows() && !d.custom && d.material->Shader() == ShaderKind::Lit)
            anyReceiver = true;
    }
    drawn.clear();
    drawn.swap(items);
    auto mid = std::partition(drawn.begin(), drawn.end(), [](const DrawItem& d) { return !IsTransparent(*d.material); });
    AssignLooks(drawn);
    // One look together (instanced meshes first, by mesh), then by material.
    std::sort(drawn.begin(), mid, [](const DrawItem& a, const DrawItem& b) {
        if (a.material->RenderQueue() != b.material->RenderQueue()) return a.material->RenderQueue() < b.material->RenderQueue();
        if (a.material->Shader() != b.material->Shader()) return a.material->Shader() < b.material->Shader();
        if (a.look != b.look) return a.look < b.look;
        if (Receives(a) != Receives(b)) return Receives(a);
        bool ia = a.material->EnableInstancing(), ib = b.material->EnableInstancing();
        if (ia != ib) return ia;
        if (ia && a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        // Instances and small parts keep one order from frame to frame, so
        // their data on the GPU stays as it is; the rest draw near to far.
        if (ia || Mergeable(a)) return a.id < b.id;
        return a.distance < b.distance;
    });
    std::stable_sort(mid, drawn.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->RenderQueue() != b.material->RenderQueue()) return a.material->RenderQueue() < b.material->RenderQueue();
        return a.distance > b.distance;
    });
    return anyReceiver;
}
} // namespace

size_t RenderSystem::CollectForBenchmark(Camera& camera) {
    ViewContext v = MakeView(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
    static std::vector<DrawItem> drawn;
    CollectView(camera, v, drawn);
    size_t n = drawn.size();
    drawn.swap(S().list.Items());
    return n;
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (!GraphicsDevice::IsReady()) return;
    State& s = S();
    RenderStats& st = GraphicsDevice::Stats();
    ++st.cameras;
    ViewContext v = MakeView(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
    // The shadow pass reuses the list; this camera's items are kept aside.
    std::vector<DrawItem> drawn;
    bool anyReceiver = CollectView(camera, v, drawn);
    ShadowInfo shadow = RenderShadows(camera, anyReceiver);

    // Target, viewport, clear.
    Vector4 px = camera.PixelRect();
    int fullWidth = camera.TargetWidth(), fullHeight = camera.TargetHeight();
    if (camera.TargetTexture()) {
        if (!camera.TargetTexture()->BindAsTarget()) return;
    } else if (s.screenTarget && s.screenTarget->BindAsTarget()) {
        // The same part of the screen, in the reduced target's pixels.
        const float kx = static_cast<float>(s.screenTarget->Width()) / static_cast<float>(std::max(1, fullWidth));
        const float ky = static_cast<float>(s.screenTarget->Height()) / static_cast<float>(std::max(1, fullHeight));
        px = {px.x * kx, px.y * ky, px.z * kx, px.w * ky};
        fullWidth = s.screenTarget->Width();
        fullHeight = s.screenTarget->Height();
    } else {
        GraphicsDevice::BindFramebuffer(0);
    }
    int x = static_cast<int>(px.x), y = static_cast<int>(px.y), w = static_cast<int>(px.z), h = static_cast<int>(px.w);
    if (w <= 0 || h <= 0) return;
    bool partial = x != 0 || y != 0 || w != fullWidth || h != fullHeight;
    if (!camera.TargetTexture() && !s.screenTarget) {
        // The game's area of a window with side bars.
        const Rect area = Screen::Viewport();
        x += static_cast<int>(area.x);
        y += static_cast<int>(area.y);
        partial = partial || Screen::HasBars();
    }
    GraphicsDevice::SetViewport(x, y, w, h);
    GraphicsDevice::SetScissor(partial, x, y, w, h);
    if (camera.ClearFlags() != CameraClearFlags::Nothing) {
        GraphicsDevice::SetDepth(true, true);
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (camera.ClearFlags() == CameraClearFlags::SolidColor) {
            const Color& c = camera.BackgroundColor();
            glClearColor(c.r, c.g, c.b, c.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
    }
    ++s.viewStamp;
    Submit(drawn, 0, drawn.size(), v, shadow);
    GraphicsDevice::SetScissor(false);
    if (camera.TargetTexture()) camera.TargetTexture()->Resolve();
    drawn.swap(s.list.Items()); // keep the storage for the next camera
}

namespace {
// The reduced view drawn over the whole screen, bilinear filtered. (A
// framebuffer blit cannot write into a multisampled screen.)
void StretchToScreen(RenderTexture& picture, int width, int height) {
    Shader* blit = Shader::Get(ShaderKind::Blit);
    const unsigned texture = picture.NativeHandle();
    if (!blit || !texture) return;
    State& s = S();
    if (!s.blitVao || s.blitGeneration != GraphicsDevice::ContextGeneration()) {
        s.blitVao = 0;
        glGenVertexArrays(1, &s.blitVao);
        s.blitGeneration = GraphicsDevice::ContextGeneration();
    }
    GraphicsDevice::BindFramebuffer(0);
    const Rect area = Screen::Viewport();
    GraphicsDevice::SetViewport(static_cast<int>(area.x), static_cast<int>(area.y), width, height);
    GraphicsDevice::SetScissor(false);
    GraphicsDevice::SetDepth(false, false);
    GraphicsDevice::SetBlend(BlendMode::Opaque);
    GraphicsDevice::SetCull(CullMode::Off);
    blit->Use();
    GraphicsDevice::BindTexture(0, texture);
    blit->SetInt(ShaderUniform::MainTex, 0);
    GraphicsDevice::BindVertexArray(s.blitVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    GraphicsDevice::BindVertexArray(0);
}
} // namespace

void RenderSystem::RenderFrame() {
    if (!GraphicsDevice::IsReady()) return;
    // The UI and other GL users ran since the last frame: the cached state
    // (depth test above all) is no longer what the driver has.
    GraphicsDevice::InvalidateState();
    glFrontFace(GL_CW);
    GraphicsDevice::Stats().Reset();
    ++S().frame;
    RetireMerged();
    RetireKeptInstances();
    // Looks hold their textures: start over once many came and went.
    if (S().looks.size() > 512) S().looks.clear();
    std::vector<Camera*> cams(Camera::AllCameras().begin(), Camera::AllCameras().end());
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
        bool ta = a->TargetTexture() != nullptr, tb = b->TargetTexture() != nullptr;
        if (ta != tb) return ta;
        return a->Depth() < b->Depth();
    });
    State& s = S();
    const int sw = Screen::Width(), sh = Screen::Height();
    const Rect area = Screen::Viewport();
    if (Screen::HasBars()) {
        // The side bars of a wide window, in the game's colour; the game's
        // area is cleared by its cameras.
        GraphicsDevice::BindFramebuffer(0);
        GraphicsDevice::SetViewport(0, 0, Screen::DrawableWidth(), Screen::DrawableHeight());
        GraphicsDevice::SetScissor(false);
        GraphicsDevice::SetDepth(true, true);
        const Color& c = s.barColor;
        glClearColor(c.r, c.g, c.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    s.screenTarget = nullptr;
    s.screenTargetWidth = sw;
    s.screenTargetHeight = sh;
    if (s.screenScale < 1.f && sw > 0 && sh > 0) {
        const int w = std::max(1, static_cast<int>(static_cast<float>(sw) * s.screenScale + 0.5f));
        const int h = std::max(1, static_cast<int>(static_cast<float>(sh) * s.screenScale + 0.5f));
        if (!s.scaledScreen) s.scaledScreen = std::make_unique<RenderTexture>(w, h);
        else s.scaledScreen->Resize(w, h);
        s.screenTarget = s.scaledScreen.get();
        s.screenTargetWidth = w;
        s.screenTargetHeight = h;
    }
    bool screenDrawn = false;
    for (Camera* c : cams) {
        RenderCamera(*c);
        if (!c->TargetTexture()) screenDrawn = true;
    }
    if (s.screenTarget && screenDrawn) StretchToScreen(*s.screenTarget, sw, sh);
    s.screenTarget = nullptr;
    GraphicsDevice::BindFramebuffer(0);
    GraphicsDevice::SetViewport(static_cast<int>(area.x), static_cast<int>(area.y), sw, sh);
    if (!screenDrawn) {
        // Nothing drew the screen: clear it rather than show stale memory.
        GraphicsDevice::SetDepth(true, true);
        GraphicsDevice::SetScissor(Screen::HasBars(), static_cast<int>(area.x), static_cast<int>(area.y), sw, sh);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GraphicsDevice::SetScissor(false);
    }
    std::vector<Overlay> overlays = S().overlays; // an overlay may remove itself
    for (const Overlay& o : overlays) o.draw();
    S().last = GraphicsDevice::Stats();
}

int RenderSystem::AddOverlay(int order, std::function<void()> draw) {
    State& s = S();
    int id = s.nextOverlay++;
    s.overlays.push_back({id, order, std::move(draw)});
    std::stable_sort(s.overlays.begin(), s.overlays.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(S().overlays, [id](const Overlay& o) { return o.id == id; });
}

const RenderStats& RenderSystem::LastFrameStats() { return S().last; }

void RenderSystem::SetScreenRenderScale(float scale) {
    S().screenScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.f) : 1.f;
    if (S().screenScale >= 1.f) S().scaledScreen.reset();
}
float RenderSystem::ScreenRenderScale() { return S().screenScale; }
void RenderSystem::SetBarColor(const Color& color) { S().barColor = color; }
const Color& RenderSystem::BarColor() { return S().barColor; }
int RenderSystem::ScreenTargetWidth() { return S().screenTargetWidth; }
int RenderSystem::ScreenTargetHeight() { return S().screenTargetHeight; }

void RenderSystem::OnAnimate(float dt, float unscaledDt) { ParticleSystem::AdvanceAll(dt, unscaledDt); }

void RenderSystem::OnRender() { RenderFrame(); }

void RenderSystem::OnShutdown() {
    RenderSettings::Reset();
    State& s = S();
    s.screenScale = 1.f;
    s.barColor = Color{0.f, 0.f, 0.f, 1.f};
    s.scaledScreen.reset();
    GraphicsDevice::DeleteVertexArray(s.blitVao, s.blitGeneration);
    s.looks.clear();
    s.lookOf.clear();
    for (auto& [key, merged] : s.mergedByContent) GraphicsDevice::DeleteBuffer(merged.block, merged.generation);
    for (State::Merged& merged : s.mergedSpares) GraphicsDevice::DeleteBuffer(merged.block, merged.generation);
    s.mergedByContent.clear();
    s.mergedSpares.clear();
    s.occurrences.clear();
    for (auto& [key, kept] : s.keptInstances) GraphicsDevice::DeleteBuffer(kept.buffer, kept.generation);
    s.keptInstances.clear();
    s.keptBytes = 0;
}

} // namespace engine
