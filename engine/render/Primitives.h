#pragma once
// Procedural meshes with normals and UVs, centred on the origin. Shared()
// builds each distinct shape once for the run.
//   box         size [x, y, z] = 1
//   roundedBox  size = 1, radius = 0.1 (edge rounding), segments = 4 (per quarter arc)
//   cylinder    radius = 0.5, height = 1, segments = 24 (axis y)
//   cone        radius = 0.5, height = 1, segments = 24 (base at -height/2, tip up)
//   sphere      radius = 0.5, segments = 24 (rings = segments / 2)
//   capsule     radius = 0.5, height = 2 (total, tip to tip), segments = 24 (axis y)
//   torus       radius = 0.5 (to the tube's centre), thickness = 0.15 (tube radius),
//               segments = 32 (around y), sides = 12 (around the tube)
//   plane       size [x, z] = 1, subdivisions = 1; faces +y
//   quad        size [x, y] = 1; faces -z (toward a camera looking along +z)
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Box, RoundedBox, Cylinder, Cone, Sphere, Capsule, Torus, Plane, Quad };

struct PrimitiveSpec {
    PrimitiveType type = PrimitiveType::Box;
    Vector3 size{1.f};        // box, roundedBox; plane uses x and z, quad x and y
    float radius = 0.5f;
    float height = 1.f;
    float thickness = 0.15f;
    int segments = 24;
    int sides = 12;
    int subdivisions = 1;
    // Every vertex's colour (white: none), for materials that use vertex
    // colours: pieces of one material in many colours batch together.
    Color color{1.f, 1.f, 1.f, 1.f};

    static PrimitiveSpec Defaults(PrimitiveType type);
    // The written form's name ("roundedBox"); false for an unknown name.
    static bool ParseType(const std::string& name, PrimitiveType& out);
    static const char* TypeName(PrimitiveType type);
    // A stable key of every parameter that matters for the type.
    std::string Key() const;
};

class Primitives {
public:
    static std::shared_ptr<Mesh> Create(const PrimitiveSpec& spec);
    static std::shared_ptr<Mesh> CreateUncoloured(const PrimitiveSpec& spec);
    // One mesh per distinct spec, kept for the run; do not modify it. Rounded
    // and round shapes get a Coarse() stand-in: a plain box, six sides.
    static std::shared_ptr<Mesh> Shared(const PrimitiveSpec& spec);
    static std::shared_ptr<Mesh> Shared(PrimitiveType type) { return Shared(PrimitiveSpec::Defaults(type)); }

    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1.f));
    static std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments = 4);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.f, int segments = 24);
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.f, int segments = 24);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 24);
    static std::shared_ptr<Mesh> Torus(float radius = 0.5f, float thickness = 0.15f, int segments = 32, int sides = 12);
    static std::shared_ptr<Mesh> Plane(const Vector2& size = Vector2(1.f), int subdivisions = 1);
    static std::shared_ptr<Mesh> Quad(const Vector2& size = Vector2(1.f));

    // Reads a written form (see Mesh.h); throws DataError through ctx.
    static std::shared_ptr<Mesh> FromJson(const nlohmann::json& j, LoadContext& ctx);
};

} // namespace engine
