#pragma once
// Triangle mesh: interleaved vertices (position, normal, uv, colour) and
// indices, with its bounds. Front faces: the geometric normal
// cross(b - a, c - a) of each triangle points out of the surface. Indices are
// kept as 32-bit numbers; the index format says what the GPU gets, and a mesh
// with more than 65,535 vertices must use 32-bit indices. GPU buffers are
// (re)built on the first draw after a change, so meshes can be made without
// a GL context.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Bounds.h"

namespace engine {

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    static Color32 From(const Color& c);
    bool operator==(const Color32&) const = default;
};

struct Vertex {
    Vector3 position{0.f};
    Vector3 normal{0.f, 1.f, 0.f};
    Vector2 uv{0.f};
    Color32 color{};
};
static_assert(sizeof(Vertex) == 36, "vertex layout is shared with the shaders");

enum class IndexFormat { UInt16, UInt32 };

class Mesh : public Asset {
public:
    Mesh() = default;
    ~Mesh() override;

    const std::vector<Vertex>& Vertices() const {
        Rebuild();
        return _vertices;
    }
    const std::vector<uint32_t>& Indices() const {
        Rebuild();
        return _indices;
    }
    int VertexCount() const { return _recipe ? _recipeVertices : static_cast<int>(_vertices.size()); }
    int IndexCount() const { return _recipe ? _recipeIndices : static_cast<int>(_indices.size()); }
    int TriangleCount() const { return IndexCount() / 3; }

    // A mesh that can make its data again (a level's static batch, merged
    // from parts that stay put): the recipe sets the vertices and indices
    // the mesh holds now. The mesh then lets them go once they are on the
    // GPU, or at once while there is no GL context (a headless run never
    // draws them), and builds them again from the recipe when they are read
    // or a new context needs them. Any other change drops the recipe.
    void SetRecipe(std::function<void(Mesh&)> recipe);
    // Whether the vertices are held in memory now (a mesh with a recipe may
    // hold none).
    bool HoldsData() const { return !_vertices.empty() || !_indices.empty(); }

    // Replaces the vertices; a 16-bit mesh grown past 65,535 vertices throws.
    void SetVertices(std::vector<Vertex> vertices);
    // Every index must name a vertex and the count must be a multiple of 3.
    void SetIndices(std::vector<uint32_t> indices);
    void Clear();

    IndexFormat GetIndexFormat() const { return _indexFormat; }
    void SetIndexFormat(IndexFormat format);

    const Bounds& GetBounds() const { return _bounds; }
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Reverses triangles whose winding disagrees with their vertex normals.
    void OrientTrianglesToNormals();

    // Meshes merged from parts: the part each vertex belongs to (one per
    // vertex), placed by the parts shaders' matrices. Empty for other meshes;
    // new vertices drop them.
    void SetPartIndices(std::vector<uint16_t> parts);
    const std::vector<uint16_t>& PartIndices() const {
        Rebuild();
        return _parts;
    }

    // Bumped on every change of the vertices, indices or index format.
    uint32_t Revision() const { return _revision; }

    // A streamed mesh (rebuilt often, as meshes merged on the fly are) keeps
    // its GPU storage and rewrites it in place while the data fits, instead
    // of asking the driver for new storage on every change.
    void SetStreamed(bool streamed) { _streamed = streamed; }

    // A stand-in with fewer triangles for when the mesh is small on screen
    // (far away, or only casting a shadow); null when it has none. It is
    // drawn scaled by CoarseScale(), so one unit shape (a box, a cylinder)
    // stands in for every size of it and far things of many sizes share a
    // draw.
    const std::shared_ptr<Mesh>& Coarse() const { return _coarse; }
    const Vector3& CoarseScale() const { return _coarseScale; }
    void SetCoarse(std::shared_ptr<Mesh> coarse, const Vector3& scale = Vector3(1.f)) {
        _coarse = std::move(coarse);
        _coarseScale = scale;
    }
    // Past this distance from the camera (metres) a mesh with a coarse
    // stand-in is drawn with it: a product on a shelf is a few pixels there.
    static constexpr float COARSE_BEYOND = 17.f;

    // Binds the mesh's vertex array, uploading first when it changed. False
    // without a context or for an empty mesh.
    bool Bind();
    // Draws the bound mesh `instances` times (1: a plain draw).
    void DrawBound(int instances, bool shadowPass) const;
    // Draws `count` indices of the bound mesh from index `first` (clamped to
    // what was uploaded), once.
    void DrawBoundRange(int first, int count, bool shadowPass) const;

private:
    // Makes the data from the recipe when it was let go.
    void Rebuild() const;
    void Release();

    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<uint16_t> _parts;
    IndexFormat _indexFormat = IndexFormat::UInt16;
    Bounds _bounds;
    std::shared_ptr<Mesh> _coarse;
    Vector3 _coarseScale{1.f};
    bool _dirty = true;
    bool _streamed = false;
    uint32_t _revision = 0;
    size_t _vboBytes = 0, _iboBytes = 0, _partBytes = 0; // storage held on the GPU
    unsigned _vao = 0, _vbo = 0, _ibo = 0, _partVbo = 0;
    bool _partsBound = false; // attribute 9 reads _partVbo
    uint32_t _generation = 0;
    int _uploadedIndices = 0;
    std::function<void(Mesh&)> _recipe;
    int _recipeVertices = 0, _recipeIndices = 0;
    bool _rebuilding = false;
};

// Written forms of a mesh field: a primitive's name ("box", "roundedBox",
// "cylinder", "cone", "sphere", "capsule", "torus", "plane", "quad") or an
// object {"primitive": name, parameters..., "color": vertex colour} (see
// Primitives.h). Equal forms share one mesh.
template <> struct FieldCodec<std::shared_ptr<Mesh>> {
    static void Read(std::shared_ptr<Mesh>& v, const nlohmann::json& j, LoadContext& ctx);
    static void Remap(std::shared_ptr<Mesh>&, CopyContext&) {}
};

} // namespace engine
