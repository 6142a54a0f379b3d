#include "engine/render/StaticBatching.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/MeshCombine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

int StaticBatching::Combine(GameObject& root) {
    using Key = std::tuple<Material*, int, bool, bool, int, int>;
    struct Group {
        std::shared_ptr<Material> material;
        std::vector<CombineInstance> parts;
        std::vector<MeshRenderer*> renderers;
    };
    std::map<Key, Group> groups;
    const Matrix4x4 toRoot = root.GetTransform().WorldToLocalMatrix();
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->Enabled() || r->IsStaticBatched() || r->IsStaticBatch()) continue;
        Mesh* mesh = r->DrawnMesh();
        if (!mesh || mesh->IndexCount() == 0) continue;
        const Matrix4x4& world = r->GetTransform().LocalToWorldMatrix();
        int cx = static_cast<int>(std::floor(world[3].x / CELL_SIZE));
        int cz = static_cast<int>(std::floor(world[3].z / CELL_SIZE));
        auto mats = r->SharedMaterials();
        if (mats.empty()) mats.push_back(Material::Default());
        for (const auto& m : mats) {
            const auto& mat = m ? m : Material::Default();
            Key key{mat.get(), r->GetGameObject().Layer(), r->CastShadows(), r->ReceiveShadows(), cx, cz};
            Group& g = groups[key];
            g.material = mat;
            g.parts.push_back({mesh, toRoot * world, Color::White()});
            g.renderers.push_back(r);
        }
    }
    int made = 0;
    for (auto& [key, g] : groups) {
        GameObject* go = root.IsTemplate() ? GameObject::CreateTemplate("Combined Mesh (root: " + root.Name() + ")")
                                           : GameObject::CreateIn(root.GetScene(), "Combined Mesh (root: " + root.Name() + ")");
        go->GetTransform().SetParent(&root.GetTransform(), false);
        go->SetLayer(std::get<1>(key));
        auto mesh = MeshCombine::Combine(g.parts);
        mesh->SetName(go->Name());
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->SetSharedMaterial(g.material);
        mr->SetCastShadows(std::get<2>(key));
        mr->SetReceiveShadows(std::get<3>(key));
        mr->SetStaticBatch(true);
        for (MeshRenderer* r : g.renderers) r->SetStaticBatched(true);
        ++made;
    }
    return made;
}

} // namespace engine
