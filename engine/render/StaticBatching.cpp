#include "engine/render/StaticBatching.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/MaterialLook.h"
#include "engine/render/MeshChunks.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

struct Piece {
    int slot = 0; // place along the long side
    CombineInstance part;
};

// The parts laid out piece by piece (`pieces` in the order of their slots),
// then, when any part has a coarse stand-in, the coarse copies piece by piece.
void LayPieces(const std::vector<Piece>& pieces, std::vector<Vertex>& verts, std::vector<uint32_t>& idx,
               std::vector<MeshChunks::Chunk>& made) {
    const bool anyCoarse = std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.part.mesh->Coarse(); });
    // The exact room up front: a level's batch is tens of megabytes, and a
    // vector grown by doubling holds up to twice that (and the old copy while
    // it grows).
    size_t vertexCount = 0, indexCount = 0;
    for (const Piece& p : pieces) {
        const Mesh* fine = p.part.mesh;
        if (!fine) continue;
        vertexCount += static_cast<size_t>(fine->VertexCount());
        indexCount += static_cast<size_t>(fine->IndexCount());
        if (anyCoarse) {
            const Mesh* coarse = fine->Coarse() ? fine->Coarse().get() : fine;
            vertexCount += static_cast<size_t>(coarse->VertexCount());
            indexCount += static_cast<size_t>(coarse->IndexCount());
        }
    }
    verts.reserve(vertexCount);
    idx.reserve(indexCount);
    for (size_t i = 0; i < pieces.size();) {
        MeshChunks::Chunk c;
        c.first = static_cast<int>(idx.size());
        const size_t firstVertex = verts.size();
        size_t j = i;
        for (; j < pieces.size() && pieces[j].slot == pieces[i].slot; ++j) MeshCombine::AppendPart(verts, idx, pieces[j].part);
        c.count = static_cast<int>(idx.size()) - c.first;
        Vector3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
        for (size_t k = firstVertex; k < verts.size(); ++k) {
            mn = glm::min(mn, verts[k].position);
            mx = glm::max(mx, verts[k].position);
        }
        c.bounds = Bounds::FromMinMax(mn, mx);
        made.push_back(c);
        i = j;
    }
    if (anyCoarse) {
        size_t k = 0;
        for (size_t i = 0; i < pieces.size(); ++k) {
            MeshChunks::Chunk& c = made[k];
            c.coarseFirst = static_cast<int>(idx.size());
            size_t j = i;
            for (; j < pieces.size() && pieces[j].slot == pieces[i].slot; ++j) {
                CombineInstance part = pieces[j].part;
                if (const Mesh* fine = part.mesh; fine->Coarse()) {
                    part.mesh = fine->Coarse().get();
                    part.transform = part.transform * glm::scale(Matrix4x4(1.f), fine->CoarseScale());
                }
                MeshCombine::AppendPart(verts, idx, part);
            }
            c.coarseCount = static_cast<int>(idx.size()) - c.coarseFirst;
            i = j;
        }
    }
}

// The batch of `pieces`. Its parts never change, so it keeps them (and the
// meshes they use) as its recipe rather than holding tens of megabytes of
// vertices once they are on the GPU.
std::shared_ptr<Mesh> BuildPieces(std::vector<Piece> pieces, std::vector<std::shared_ptr<const Mesh>> used,
                                  MeshChunks& chunks) {
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.slot < b.slot; });
    std::vector<Vertex> verts;
    std::vector<uint32_t> idx;
    std::vector<MeshChunks::Chunk> made;
    LayPieces(pieces, verts, idx, made);
    for (const MeshChunks::Chunk& c : made) chunks.Add(c);
    auto mesh = std::make_shared<Mesh>();
    mesh->SetIndexFormat(IndexFormat::UInt32);
    mesh->SetVertices(std::move(verts));
    mesh->SetIndices(std::move(idx));
    auto recipe = std::make_shared<const std::pair<std::vector<Piece>, std::vector<std::shared_ptr<const Mesh>>>>(
        std::move(pieces), std::move(used));
    mesh->SetRecipe([recipe](Mesh& m) {
        std::vector<Vertex> v;
        std::vector<uint32_t> i;
        std::vector<MeshChunks::Chunk> unused;
        LayPieces(recipe->first, v, i, unused);
        m.SetVertices(std::move(v));
        m.SetIndices(std::move(i));
    });
    return mesh;
}

} // namespace

int StaticBatching::Combine(GameObject& root) { return Combine(root, {}); }

int StaticBatching::Combine(GameObject& root, const std::vector<StaticPart>& extra) {
    // Materials that differ only in colour share a batch: the colours are
    // baked into the vertices. Parts that cast shadows are drawn with the
    // others and cast from a second, shadow-only batch of their own.
    // Parts that receive shadows share the batch of those that do not: the
    // batch receives them when any of its parts does.
    using Key = std::tuple<MaterialLook, int>;
    struct Group {
        std::shared_ptr<Material> material;
        std::vector<Piece> parts;
        std::vector<Piece> casters;
        std::vector<std::shared_ptr<const Mesh>> used; // what the parts are made of
        std::vector<MeshRenderer*> renderers;
        bool receive = false;
    };
    struct Part {
        MeshRenderer* renderer; // null for a part without an object
        std::shared_ptr<const Mesh> mesh;
        Matrix4x4 world;
        const std::vector<std::shared_ptr<Material>>* materials;
        int layer;
        bool cast, receive;
    };
    std::vector<Part> found;
    Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->Enabled() || r->IsStaticBatched() || r->IsStaticBatch()) continue;
        auto* filter = r->GetComponent<MeshFilter>();
        std::shared_ptr<const Mesh> mesh = filter ? filter->SharedMesh() : nullptr;
        if (!mesh || mesh.get() != r->DrawnMesh() || mesh->IndexCount() == 0) continue;
        const Matrix4x4& world = r->GetTransform().LocalToWorldMatrix();
        lo = glm::min(lo, Vector2(world[3].x, world[3].z));
        hi = glm::max(hi, Vector2(world[3].x, world[3].z));
        found.push_back({r, mesh, world, &r->SharedMaterials(), r->GetGameObject().Layer(), r->CastShadows(), r->ReceiveShadows()});
    }
    for (const StaticPart& p : extra) {
        if (!p.mesh || p.mesh->IndexCount() == 0) continue;
        lo = glm::min(lo, Vector2(p.world[3].x, p.world[3].z));
        hi = glm::max(hi, Vector2(p.world[3].x, p.world[3].z));
        found.push_back({nullptr, p.mesh, p.world, &p.materials, p.layer, p.castShadows, p.receiveShadows});
    }
    // Pieces run along the longer side of what is batched (a level's track).
    const bool alongX = hi.x - lo.x > hi.y - lo.y;
    std::map<Key, Group> groups;
    const Matrix4x4 toRoot = root.GetTransform().WorldToLocalMatrix();
    for (const Part& p : found) {
        MeshRenderer* r = p.renderer;
        const float along = alongX ? p.world[3].x - lo.x : p.world[3].z - lo.y;
        const int slot = static_cast<int>(std::floor(along / PIECE_LENGTH));
        auto mats = *p.materials;
        if (mats.empty()) mats.push_back(Material::Default());
        for (const auto& m : mats) {
            const auto& mat = m ? m : Material::Default();
            MaterialLook look = MaterialLook::Of(*mat);
            look.vertexColors = true; // every part's colours end up in the vertices
            Key key{look, p.layer};
            Group& g = groups[key];
            g.receive = g.receive || p.receive;
            if (!g.material) g.material = look.MakeVertexColoured();
            if (g.used.empty() || g.used.back() != p.mesh) g.used.push_back(p.mesh);
            Piece piece{slot, {p.mesh.get(), toRoot * p.world, mat->GetColor(), mat->VertexColors()}};
            g.parts.push_back(piece);
            if (p.cast) g.casters.push_back(piece);
            if (r) g.renderers.push_back(r);
        }
    }
    int made = 0;
    auto make = [&](const Key& key, const Group& g, const std::vector<Piece>& parts, bool shadowsOnly) {
        const std::string name = std::string(shadowsOnly ? "Combined Shadow Mesh" : "Combined Mesh") + " (root: " + root.Name() + ")";
        GameObject* go = root.IsTemplate() ? GameObject::CreateTemplate(name) : GameObject::CreateIn(root.GetScene(), name);
        go->GetTransform().SetParent(&root.GetTransform(), false);
        go->SetLayer(std::get<1>(key));
        auto chunks = std::make_shared<MeshChunks>();
        auto mesh = BuildPieces(parts, g.used, *chunks);
        mesh->SetName(go->Name());
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->SetSharedMaterial(g.material);
        mr->SetCastShadows(shadowsOnly);
        mr->SetShadowsOnly(shadowsOnly);
        mr->SetReceiveShadows(g.receive);
        mr->SetStaticBatch(true);
        mr->SetChunks(std::move(chunks));
        ++made;
    };
    for (auto& [key, g] : groups) {
        make(key, g, g.parts, false);
        if (!g.casters.empty()) make(key, g, g.casters, true);
        for (MeshRenderer* r : g.renderers) r->SetStaticBatched(true);
    }
    return made;
}

} // namespace engine
