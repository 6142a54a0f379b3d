#pragma once
// A shelf filled when the level starts: one product per character of its
// pattern, spaced evenly along the spline at its front edge. " " leaves a
// slot empty, "-" places the inactive product, any other character the
// active one. A shelf with something to collect (or forced active) keeps its
// products live, as its ShelfStock until the runner reaches for them; the
// others become static decoration.
//
// Template fields: "ActiveProduct", "InactiveProduct" (product templates),
// "ForceActive", "Pattern", "_productDistance" (half the slot spacing). The
// spline is the first SplinePath among the shelf's children.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/StaticBatching.h"
#include "engine/spline/SplinePath.h"

namespace engine {
class Material;
class MeshFilter;
class MeshRenderer;
class Mesh;
}

namespace game {

class BaseProduct;
class ShelfStock;

using MaterialPool = std::map<const engine::Material*, std::shared_ptr<engine::Material>>;

// A working copy of a product template that slot copies are made from.
struct RuntimeTemplate {
    engine::GameObject* GO = nullptr;
    engine::Transform* TR = nullptr;
    engine::MeshFilter* MeshFilter = nullptr;
    engine::MeshRenderer* Renderer = nullptr;

    RuntimeTemplate() = default;
    explicit RuntimeTemplate(engine::GameObject& prototype);
    std::shared_ptr<engine::Mesh> GetMesh() const;
    void SetMesh(std::shared_ptr<engine::Mesh> mesh) const;
    // A fresh copy of GO, under `parent` (keeping the scene of the parent)
    // or at the root of the active scene.
    RuntimeTemplate Duplicate(engine::Transform* parent = nullptr) const;
    RuntimeTemplate& WithFixedMaterials(MaterialPool& pool);
    // Takes away what makes it a live product: the product component, the
    // body, the colliders and the shine; no shadows.
    void Strip();
    // Strip, then a child of the static root, keeping its world placement.
    void SetStatic(engine::GameObject& staticObjectRoot);
    void Destroy();
};

class ProductShelf : public engine::Behaviour {
    ENGINE_TYPE(ProductShelf)

public:
    static void Reflect(engine::Reflector& r);

    using ForEachDelegate = std::function<void(int i, char symbol, const engine::SplineSample& sample)>;

    engine::Ref<BaseProduct> ActiveProduct;
    engine::Ref<BaseProduct> InactiveProduct;
    bool ForceActive = false;
    std::string Pattern;

    bool IsActive() const;
    // With `baked`, a decoration shelf's products become parts for the static
    // batch there, with no object each; without, objects under the root.
    void ConstructProducts(engine::GameObject& staticObjectRoot, MaterialPool& materialPool,
                           std::vector<engine::StaticPart>* baked = nullptr);
    void ForEach(const engine::SplinePath& splineComputer, float size, const std::string& pattern,
                 const ForEachDelegate& onDo) const;
    static std::shared_ptr<engine::Material> GetSharedMaterial(const std::shared_ptr<engine::Material>& assetMaterial,
                                                              MaterialPool& materialPool);
    float ProductDistance() const { return _productDistance; }
    // The live products of an active shelf once it is filled (null before,
    // and on a decoration shelf).
    ShelfStock* Stock() const;
    engine::SplinePath* Spline() const;

    void Awake() override;

private:
    float _productDistance = 0.25f;
    mutable engine::Ref<engine::SplinePath> _spline;
};

} // namespace game
