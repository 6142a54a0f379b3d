#pragma once
// Fills every shelf of the loaded scenes on its first active frame, then
// makes the decoration cheap to draw: static batching, or one merged mesh.
// Each physics step it shows the active shelves' stock where the runner's
// hand sensors are, so the products near them are full objects in time.
//
// Template fields: "_batchingMode" ("StaticBatching" or "MeshCombine").
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Bounds.h"
#include "game/gameplay/shelves/ProductShelf.h"
#include "game/gameplay/shelves/ShelfStock.h"

namespace engine {
class Collider;
}

namespace game {

enum class BatchingMode { StaticBatching = 0, MeshCombine = 1 };

class ProductShelfBootstrap : public engine::Behaviour {
    ENGINE_TYPE(ProductShelfBootstrap)

public:
    static void Reflect(engine::Reflector& r);

    engine::GameObject* StaticObjectRoot() const { return _staticObjectRoot.Get(); }
    const MaterialPool& Pool() const { return _materialPool; }
    BatchingMode Mode() const { return _batchingMode; }
    void SetMode(BatchingMode mode) { _batchingMode = mode; }

    void Start() override;
    void FixedUpdate() override;

    const std::vector<engine::Ref<ShelfStock>>& Stocks() const { return _stocks; }

private:
    void CombineMeshes();
    void FindSensors();

    BatchingMode _batchingMode = BatchingMode::StaticBatching;
    engine::Ref<engine::GameObject> _staticObjectRoot;
    MaterialPool _materialPool;
    std::vector<engine::Ref<ShelfStock>> _stocks;
    // The runners' hand sensors and reach (their colliders), looked up again
    // at most once a second while none is found.
    std::vector<engine::Ref<engine::Collider>> _sensors;
    double _sensorsLookedUpAt = -1e9;
    std::vector<engine::Bounds> _sensorBoxes;
};

} // namespace game

namespace engine {
template <>
struct EnumNames<game::BatchingMode> {
    static std::optional<game::BatchingMode> Parse(const std::string& s) {
        if (s == "StaticBatching") return game::BatchingMode::StaticBatching;
        if (s == "MeshCombine") return game::BatchingMode::MeshCombine;
        return std::nullopt;
    }
};
} // namespace engine
