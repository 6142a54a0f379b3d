#include "engine/render/StaticBatching.h"

#include <cmath>
#include <limits>
#include <string>
#include <map>
#include <tuple>

#include "engine/render/MaterialLook.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

int StaticBatching::Combine(GameObject& root) {
    // Materials that differ only in colour share a batch: the colours are
    // baked into the vertices. Parts that cast shadows are drawn with the
    // others and cast from a second, shadow-only batch of their own.
    // Parts that receive shadows share the batch of those that do not: the
    // batch receives them when any of its parts does.
    using Key = std::tuple<MaterialLook, int, int, int>;
    struct Group {
        std::shared_ptr<Material> material;
        std::vector<CombineInstance> parts;
        std::vector<CombineInstance> casters;
        std::vector<MeshRenderer*> renderers;
        bool receive = false;
    };
    struct Part {
        MeshRenderer* renderer;
        Mesh* mesh;
        Matrix4x4 world;
    };
    std::vector<Part> found;
    // The grid starts at the corner of what is batched, so a narrow level
    // along an axis is not cut in two down its middle.
    Vector2 origin(std::numeric_limits<float>::max());
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->Enabled() || r->IsStaticBatched() || r->IsStaticBatch()) continue;
        Mesh* mesh = r->DrawnMesh();
        if (!mesh || mesh->IndexCount() == 0) continue;
        const Matrix4x4& world = r->GetTransform().LocalToWorldMatrix();
        origin = glm::min(origin, Vector2(world[3].x, world[3].z));
        found.push_back({r, mesh, world});
    }
    std::map<Key, Group> groups;
    const Matrix4x4 toRoot = root.GetTransform().WorldToLocalMatrix();
    for (const Part& p : found) {
        MeshRenderer* r = p.renderer;
        int cx = static_cast<int>(std::floor((p.world[3].x - origin.x) / CELL_SIZE));
        int cz = static_cast<int>(std::floor((p.world[3].z - origin.y) / CELL_SIZE));
        auto mats = r->SharedMaterials();
        if (mats.empty()) mats.push_back(Material::Default());
        for (const auto& m : mats) {
            const auto& mat = m ? m : Material::Default();
            MaterialLook look = MaterialLook::Of(*mat);
            look.vertexColors = true; // every part's colours end up in the vertices
            Key key{look, r->GetGameObject().Layer(), cx, cz};
            Group& g = groups[key];
            g.receive = g.receive || r->ReceiveShadows();
            if (!g.material) g.material = look.MakeVertexColoured();
            CombineInstance part{p.mesh, toRoot * p.world, mat->GetColor(), mat->VertexColors()};
            g.parts.push_back(part);
            if (r->CastShadows()) g.casters.push_back(part);
            g.renderers.push_back(r);
        }
    }
    int made = 0;
    auto make = [&](const Key& key, const Group& g, const std::vector<CombineInstance>& parts, bool shadowsOnly) {
        const std::string name = std::string(shadowsOnly ? "Combined Shadow Mesh" : "Combined Mesh") + " (root: " + root.Name() + ")";
        GameObject* go = root.IsTemplate() ? GameObject::CreateTemplate(name) : GameObject::CreateIn(root.GetScene(), name);
        go->GetTransform().SetParent(&root.GetTransform(), false);
        go->SetLayer(std::get<1>(key));
        auto mesh = MeshCombine::Combine(parts);
        mesh->SetName(go->Name());
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->SetSharedMaterial(g.material);
        mr->SetCastShadows(shadowsOnly);
        mr->SetShadowsOnly(shadowsOnly);
        mr->SetReceiveShadows(g.receive);
        mr->SetStaticBatch(true);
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
