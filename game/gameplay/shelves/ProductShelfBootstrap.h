#pragma once
// Fills every shelf of the loaded scenes on its first active frame, then
// makes the decoration cheap to draw: static batching, or one merged mesh.
//
// Template fields: "_batchingMode" ("StaticBatching" or "MeshCombine").
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "game/gameplay/shelves/ProductShelf.h"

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

private:
    void CombineMeshes();

    BatchingMode _batchingMode = BatchingMode::StaticBatching;
    engine::Ref<engine::GameObject> _staticObjectRoot;
    MaterialPool _materialPool;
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
