#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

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
    std::vector<InstanceData> instances;
    // Looks of the materials met this view: items of one look sort together.
    std::map<MaterialLook, int> looks;
    std::unordered_map<const Material*, int> lookOf;
    // Meshes merged this view from small parts of one look, reused frame to frame.
    std::vector<std::unique_ptr<Mesh>> merged;
    size_t mergedUsed = 0;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<size_t> mergeRun;
    std::vector<Vertex> mergeVertices;
    std::vector<uint32_t> mergeIndices;
    // Frame values already given to a program during this view.
    std::unordered_map<unsigned, int> programStamp;
    int viewStamp = 0;
};
State& S() {
    static State s;
    return s;
}

bool IsTransparent(const Material& m) { return m.IsTransparent() || m.RenderQueue() >= 2500; }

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
    const Shader* sh = Shader::Get(v.shadowPass ? ShaderKind::ShadowCaster : m.Shader(),
                                   instanced && m.Shader() != ShaderKind::Particles && m.Shader() != ShaderKind::UI);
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

void EnsureInstanceBuffer(size_t bytes) {
    State& s = S();
    if (s.instanceGeneration != GraphicsDevice::ContextGeneration()) {
        s.instanceBuffer = 0;
        s.instanceCapacity = 0;
        s.instanceGeneration = GraphicsDevice::ContextGeneration();
    }
    if (!s.instanceBuffer) glGenBuffers(1, &s.instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    if (bytes > s.instanceCapacity) {
        s.instanceCapacity = std::max(bytes, s.instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
}

void DrawInstanced(Mesh& mesh, const std::vector<InstanceData>& data, bool shadowPass) {
    if (!mesh.Bind()) return;
    RenderSystem::StreamInstanceData(data.data(), data.size() * sizeof(InstanceData));
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(static_cast<GLuint>(4 + c));
        glVertexAttribPointer(static_cast<GLuint>(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(c * 16)));
        glVertexAttribDivisor(static_cast<GLuint>(4 + c), 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<void*>(64));
    glVertexAttribDivisor(8, 1);
    mesh.DrawBound(static_cast<int>(data.size()), shadowPass);
    for (GLuint a = 4; a <= 8; ++a) {
        glVertexAttribDivisor(a, 0);
        glDisableVertexAttribArray(a);
    }
    RenderStats& st = GraphicsDevice::Stats();
    ++st.instancedBatches;
    st.instances += static_cast<int>(data.size());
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
    while (j < end && j - first < MAX_INSTANCES_PER_DRAW && !items[j].custom && items[j].mesh == d.mesh &&
           items[j].material->EnableInstancing() && SameGroup(d, items[j], v))
        ++j;
    return j - first;
}

bool Mergeable(const DrawItem& d) {
    return !d.custom && d.mesh && !(d.renderer && d.renderer->IsStaticBatch()) &&
           d.mesh->VertexCount() <= MAX_MERGE_PART_VERTICES;
}

// A mesh of the items `parts` moved into the world, each vertex coloured as
// its material would shade it.
Mesh& MergeParts(const std::vector<DrawItem>& items, const std::vector<size_t>& parts, bool shadowPass) {
    State& s = S();
    if (s.mergedUsed == s.merged.size()) {
        s.merged.push_back(std::make_unique<Mesh>());
        s.merged.back()->SetName("Merged parts");
        s.merged.back()->SetIndexFormat(IndexFormat::UInt32);
    }
    Mesh& out = *s.merged[s.mergedUsed++];
    std::vector<Vertex>& verts = s.mergeVertices;
    std::vector<uint32_t>& idx = s.mergeIndices;
    verts.clear();
    idx.clear();
    for (size_t k : parts) {
        const DrawItem& d = items[k];
        const Matrix4x4& m = d.matrix;
        const glm::mat3 linear(m);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        const bool mirrored = glm::determinant(linear) < 0.f;
        const Material& mat = *d.material;
        const bool ownColours = mat.VertexColors();
        const Color32 flat = Color32::From(mat.GetColor());
        const uint32_t base = static_cast<uint32_t>(verts.size());
        for (const Vertex& src : d.mesh->Vertices()) {
            Vertex w = src;
            w.position = Vector3(m * Vector4(src.position, 1.f));
            if (!shadowPass) {
                w.normal = normalMatrix * src.normal;
                if (!ownColours) w.color = flat;
                else if (!(flat == Color32{}))
                    w.color = Color32::From(MaterialLook::Baked(
                        mat, Color(src.color.r / 255.f, src.color.g / 255.f, src.color.b / 255.f, src.color.a / 255.f)));
            }
            verts.push_back(w);
        }
        MeshCombine::AppendTriangles(idx, d.mesh->Indices(), base, mirrored);
    }
    out.SetVertices(verts);
    out.SetIndices(idx);
    return out;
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
                    for (size_t k = i; k < j; ++k) {
                        InstanceData inst;
                        std::memcpy(inst.model, glm::value_ptr(items[k].matrix), sizeof inst.model);
                        const Color& c = items[k].material->GetColor();
                        inst.color[0] = c.r;
                        inst.color[1] = c.g;
                        inst.color[2] = c.b;
                        inst.color[3] = c.a;
                        s.instances.push_back(inst);
                    }
                    DrawInstanced(*d.mesh, s.instances, v.shadowPass);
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
                if (!Mergeable(o) || !SameGroup(d, o, v) ||
                    vertices + static_cast<size_t>(o.mesh->VertexCount()) > MAX_MERGED_VERTICES)
                    break;
                if (s.instancing && o.material->EnableInstancing() && InstancedRun(items, j, end, v) >= MIN_INSTANCED_RUN)
                    break; // many of one mesh: drawn as instances

                vertices += static_cast<size_t>(o.mesh->VertexCount());
                s.mergeRun.push_back(j);
            }
            if (s.mergeRun.size() > 1) {
                if (const Shader* sh = BindMaterial(m, false, receive, v, shadow, Tint::Baked)) {
                    Mesh& merged = MergeParts(items, s.mergeRun, v.shadowPass);
                    if (merged.Bind()) {
                        sh->Set(ShaderUniform::Model, Matrix4x4(1.f));
                        merged.DrawBound(1, v.shadowPass);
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
                d.mesh->DrawBound(1, v.shadowPass);
                if (d.renderer && d.renderer->IsStaticBatch()) ++GraphicsDevice::Stats().staticBatches;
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
    for (Renderer* r : s.renderers) {
        if (!r->CastShadows() || r->IsStaticBatched() || !mask.Contains(r->GetGameObject().Layer())) continue;
        if (!frustum.Intersects(r->WorldBounds())) continue;
        r->Collect(s.list, camera);
    }
    auto& items = s.list.Items();
    std::erase_if(items, [](const DrawItem& d) { return d.custom || IsTransparent(*d.material); });
    // Depth only: what culls alike draws alike, instanced meshes together.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->Cull() != b.material->Cull()) return a.material->Cull() < b.material->Cull();
        if (a.material->EnableInstancing() != b.material->EnableInstancing()) return a.material->EnableInstancing();
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.material < b.material;
    });
    s.mergedUsed = 0;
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

bool RenderSystem::StreamInstanceData(const void* data, size_t bytes) {
    if (!GraphicsDevice::IsReady()) return false;
    EnsureInstanceBuffer(bytes);
    // Orphan the old storage so the driver need not wait for earlier draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(S().instanceCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    GraphicsDevice::CountUpload(bytes);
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
    for (Renderer* r : s.renderers) {
        if (r->IsStaticBatched() || r->ShadowsOnly() || !mask.Contains(r->GetGameObject().Layer())) continue;
        if (!frustum.Intersects(r->WorldBounds())) {
            ++st.culledRenderers;
            continue;
        }
        ++st.visibleRenderers;
        r->Collect(s.list, camera);
    }
    auto& items = s.list.Items();
    bool anyReceiver = false;
    for (DrawItem& d : items) {
        d.distance = glm::dot(Vector3(d.matrix[3]) - v.cameraPosition, v.cameraForward);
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
    if (camera.TargetTexture()) {
        if (!camera.TargetTexture()->BindAsTarget()) return;
    } else {
        GraphicsDevice::BindFramebuffer(0);
    }
    Vector4 px = camera.PixelRect();
    int x = static_cast<int>(px.x), y = static_cast<int>(px.y), w = static_cast<int>(px.z), h = static_cast<int>(px.w);
    if (w <= 0 || h <= 0) return;
    GraphicsDevice::SetViewport(x, y, w, h);
    bool partial = x != 0 || y != 0 || w != camera.TargetWidth() || h != camera.TargetHeight();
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
    s.mergedUsed = 0;
    Submit(drawn, 0, drawn.size(), v, shadow);
    GraphicsDevice::SetScissor(false);
    if (camera.TargetTexture()) camera.TargetTexture()->Resolve();
    drawn.swap(s.list.Items()); // keep the storage for the next camera
}

void RenderSystem::RenderFrame() {
    if (!GraphicsDevice::IsReady()) return;
    // The UI and other GL users ran since the last frame: the cached state
    // (depth test above all) is no longer what the driver has.
    GraphicsDevice::InvalidateState();
    glFrontFace(GL_CW);
    GraphicsDevice::Stats().Reset();
    // Looks hold their textures: start over once many came and went.
    if (S().looks.size() > 512) S().looks.clear();
    std::vector<Camera*> cams(Camera::AllCameras().begin(), Camera::AllCameras().end());
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
        bool ta = a->TargetTexture() != nullptr, tb = b->TargetTexture() != nullptr;
        if (ta != tb) return ta;
        return a->Depth() < b->Depth();
    });
    bool screenDrawn = false;
    for (Camera* c : cams) {
        RenderCamera(*c);
        if (!c->TargetTexture()) screenDrawn = true;
    }
    GraphicsDevice::BindFramebuffer(0);
    GraphicsDevice::SetViewport(0, 0, Screen::Width(), Screen::Height());
    if (!screenDrawn) {
        // Nothing drew the screen: clear it rather than show stale memory.
        GraphicsDevice::SetDepth(true, true);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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

void RenderSystem::OnAnimate(float dt, float unscaledDt) { ParticleSystem::AdvanceAll(dt, unscaledDt); }

void RenderSystem::OnRender() { RenderFrame(); }

void RenderSystem::OnShutdown() {
    RenderSettings::Reset();
    State& s = S();
    s.looks.clear();
    s.lookOf.clear();
    s.merged.clear();
    s.mergedUsed = 0;
}

} // namespace engine
