/*
 * Builds triangle meshes for simple shapes from a PrimitiveSpec and keeps one mesh per distinct
 * spec. JSON enters through FromJson, which fills a spec and hands it to Shared; Shared looks up
 * the spec's Key() and, on a miss, calls Create, which picks one shape function and then applies
 * the colour. Each shape function but the empty-radius rounded box fills a Builder with vertices
 * and indices and ends in Finish, which drops empty triangles and settles the winding. Shared also
 * calls itself with a reduced spec to attach a coarser mesh for distant drawing.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Exceptions.h"

namespace engine {
namespace {

constexpr float TAU = 2.f * Mathf::PI;

// Gathers one mesh: i holds three indices into v per triangle. Finish moves both out, so a Builder
// serves for a single mesh.
struct Builder {
    std::vector<Vertex> v;
    std::vector<uint32_t> i;
    // Returns the new vertex's index. Grid callers instead note v.size() before their first Add,
    // so the vertices of a grid must be added without others in between.
    uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        v.push_back({p, n, uv, {}});
        return static_cast<uint32_t>(v.size() - 1);
    }
    // A grid of (cols + 1) x (rows + 1) vertices, already added from `first`
    // row by row; winding is fixed afterwards from the normals.
    void Grid(uint32_t first, int cols, int rows) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // With first = 0 and cols = 2 a row has 3 vertices, so the cell r = 1, c = 0 has a
                // = 3, b = 4, d = 6, e = 7 and gives triangles 3,4,7 and 3,7,6.
                uint32_t a = first + static_cast<uint32_t>(r * (cols + 1) + c);
                uint32_t b = a + 1;
                uint32_t d = a + static_cast<uint32_t>(cols + 1);
                uint32_t e = d + 1;
                i.insert(i.end(), {a, b, e, a, e, d});
            }
    }
    std::shared_ptr<Mesh> Finish(const std::string& name) {
        // The grids of round shapes close up at their poles into triangles
        // without area: they draw nothing and are left out.
        std::vector<uint32_t> kept;
        kept.reserve(i.size());
        for (size_t t = 0; t + 2 < i.size(); t += 3) {
            const Vector3 &a = v[i[t]].position, &b = v[i[t + 1]].position, &c = v[i[t + 2]].position;
            // Squared edge lengths make the test relative: legs of 1 give a cross length of 1
            // against a limit of 2e-6, and legs of 0.001 pass by the same ratio. A fixed limit
            // would delete small shapes. The <= also drops three coinciding points, where both
            // sides are 0.
            const float scale = glm::dot(b - a, b - a) + glm::dot(c - a, c - a);
            if (glm::length(glm::cross(b - a, c - a)) <= 1e-6f * scale) continue;
            kept.insert(kept.end(), {i[t], i[t + 1], i[t + 2]});
        }
        i = std::move(kept);
        auto m = std::make_shared<Mesh>();
        m->SetName(name);
        // Must read v.size() before the move below. A plane of 256 subdivisions has 257 * 257 =
        // 66049 vertices, too many for 16-bit indices.
        if (v.size() > 65535) m->SetIndexFormat(IndexFormat::UInt32);
        m->SetVertices(std::move(v));
        m->SetIndices(std::move(i));
        // Needs the vertices and indices in place, so it comes last. Shape functions may therefore
        // list triangles in either order, but their normals must point outward.
        m->OrientTrianglesToNormals();
        return m;
    }
};

// The three vectors are unit axes at right angles, so n plus or minus right and up is a corner of
// the cube from -1 to 1, and a dot product with one of them picks out a single component.
struct Face {
    Vector3 n, right, up;
};
// Each face's texture reads unmirrored when seen from outside (+x to the
// right when looking along +z).
const Face FACES[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Ring of a surface of revolution about y: (r sin a, y, r cos a).
Vector3 Around(float r, float a, float y) { return {r * std::sin(a), y, r * std::cos(a)}; }

// A flat disc of `segments` sides, fanned from its first rim point (two
// triangles fewer than a fan from the centre, the same surface).
void Cap(Builder& b, float radius, float y, int segments, bool up) {
    // The cap has its own rim vertices, because the side's vertices at the same points carry
    // sideways normals; sharing them would shade the edge as if it were round.
    Vector3 n(0, up ? 1.f : -1.f, 0);
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int s = 0; s < segments; ++s) {
        float a = TAU * static_cast<float>(s) / static_cast<float>(segments);
        // The UVs trace the circle inscribed in the texture square: a = 0 gives (0.5, 1), a
        // quarter turn gives (1, 0.5).
        b.Add(Around(radius, a, y), n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    // Six sides give four triangles: 0,1,2, then 0,2,3, then 0,3,4, then 0,4,5.
    for (int s = 1; s + 1 < segments; ++s)
        b.i.insert(b.i.end(), {first, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s + 1)});
}

} // namespace

// Changes only what differs from the struct's own initial values. A unit rounded box left with the
// general radius of 0.5 would be rounded all the way to a ball.
PrimitiveSpec PrimitiveSpec::Defaults(PrimitiveType type) {
    PrimitiveSpec s;
    s.type = type;
    switch (type) {
    case PrimitiveType::RoundedBox: s.radius = 0.1f; s.segments = 4; break;
    case PrimitiveType::Capsule: s.height = 2.f; break;
    case PrimitiveType::Torus: s.segments = 32; break;
    default: break;
    }
    return s;
}

namespace {
// Read in both directions, by ParseType and TypeName. The names also begin each cache key, so they
// must stay distinct.
const std::pair<const char*, PrimitiveType> TYPE_NAMES[] = {
    {"box", PrimitiveType::Box},         {"roundedBox", PrimitiveType::RoundedBox}, {"cylinder", PrimitiveType::Cylinder},
    {"cone", PrimitiveType::Cone},       {"sphere", PrimitiveType::Sphere},         {"capsule", PrimitiveType::Capsule},
    {"torus", PrimitiveType::Torus},     {"plane", PrimitiveType::Plane},           {"quad", PrimitiveType::Quad},
};
} // namespace

// The match is exact, including case, and out is left untouched when it fails.
bool PrimitiveSpec::ParseType(const std::string& name, PrimitiveType& out) {
    for (auto& [n, t] : TYPE_NAMES)
        if (name == n) {
            out = t;
            return true;
        }
    return false;
}

const char* PrimitiveSpec::TypeName(PrimitiveType type) {
    for (auto& [n, t] : TYPE_NAMES)
        if (t == type) return n;
    // Reached only for a value outside the table; it agrees with the Box fallback in
    // CreateUncoloured.
    return "box";
}

// The default sphere gives ["sphere",[0.5,24]]. Each parameter that a shape function reads must
// appear in its case here, or two different shapes would share one cached mesh. Parameters it
// ignores stay out, so they cause no duplicates.
std::string PrimitiveSpec::Key() const {
    nlohmann::json k = nlohmann::json::array({TypeName(type)});
    switch (type) {
    case PrimitiveType::Box: k.push_back({size.x, size.y, size.z}); break;
    case PrimitiveType::RoundedBox: k.push_back({size.x, size.y, size.z, radius, segments}); break;
    case PrimitiveType::Cylinder:
    case PrimitiveType::Cone:
    case PrimitiveType::Capsule: k.push_back({radius, height, segments}); break;
    case PrimitiveType::Sphere: k.push_back({radius, segments}); break;
    case PrimitiveType::Torus: k.push_back({radius, thickness, segments, sides}); break;
    case PrimitiveType::Plane: k.push_back({size.x, size.z, subdivisions}); break;
    case PrimitiveType::Quad: k.push_back({size.x, size.y}); break;
    }
    // White adds nothing; another colour becomes a third array element, so it can't be mistaken
    // for a shape parameter.
    if (!(color == Color{1.f, 1.f, 1.f, 1.f})) k.push_back({color.r, color.g, color.b, color.a});
    return k.dump();
}

std::shared_ptr<Mesh> Primitives::Create(const PrimitiveSpec& s) {
    std::shared_ptr<Mesh> m = CreateUncoloured(s);
    const Color32 c = Color32::From(s.color);
    // Add leaves every vertex with the default colour, so a colour that converts to that value
    // needs no second pass. Repainting is harmless to other users because the mesh was newly built
    // and is not yet in the cache.
    if (!(c == Color32{})) {
        std::vector<Vertex> v = m->Vertices();
        for (Vertex& x : v) x.color = c;
        m->SetVertices(std::move(v));
    }
    return m;
}

std::shared_ptr<Mesh> Primitives::CreateUncoloured(const PrimitiveSpec& s) {
    switch (s.type) {
    case PrimitiveType::Box: return Box(s.size);
    case PrimitiveType::RoundedBox: return RoundedBox(s.size, s.radius, s.segments);
    case PrimitiveType::Cylinder: return Cylinder(s.radius, s.height, s.segments);
    case PrimitiveType::Cone: return Cone(s.radius, s.height, s.segments);
    case PrimitiveType::Sphere: return Sphere(s.radius, s.segments);
    case PrimitiveType::Capsule: return Capsule(s.radius, s.height, s.segments);
    case PrimitiveType::Torus: return Torus(s.radius, s.thickness, s.segments, s.sides);
    // Plane takes width and depth, so the depth comes from z, not y.
    case PrimitiveType::Plane: return Plane({s.size.x, s.size.z}, s.subdivisions);
    case PrimitiveType::Quad: return Quad({s.size.x, s.size.y});
    }
    return Box(s.size);
}

namespace {
// The same shape with far fewer triangles, for when it is a few pixels on
// screen: edges no longer rounded, round things with six sides (spheres eight). Boxes,
// cylinders, cones and spheres become one shape of unit size drawn scaled
// by `scale`, so far ones of every size share it. False when the shape is as
// plain as it gets.
bool CoarserSpec(const PrimitiveSpec& s, PrimitiveSpec& out, Vector3& scale) {
    // Starting from the defaults resets radius, height and size to the unit shape, which is what
    // lets all sizes share it. The colour must be carried over, since scaling can't restore it.
    out = PrimitiveSpec::Defaults(s.type);
    out.color = s.color;
    scale = Vector3(1.f);
    // 24 segments become 12, 12 become 6, and 6 stay 6, at which point the cylinder and cone cases
    // return false and the recursion in Shared ends.
    const int sides = s.segments <= 12 ? 6 : s.segments / 2;
    switch (s.type) {
    case PrimitiveType::RoundedBox:
        out = PrimitiveSpec::Defaults(PrimitiveType::Box);
        out.color = s.color;
        scale = s.size;
        return true;
    case PrimitiveType::Cylinder:
    case PrimitiveType::Cone:
        out.segments = sides;
        // The unit shape has radius 0.5, hence the doubling: radius 2 and height 3 give a scale of
        // (4, 3, 4), and 0.5 * 4 is 2 again.
        scale = Vector3(2.f * s.radius, s.height, 2.f * s.radius);
        return sides < s.segments;
    case PrimitiveType::Sphere: // eight sides keep a ring at the equator: as wide as the sphere
        out.segments = std::max(8, sides);
        scale = Vector3(2.f * s.radius);
        return out.segments < s.segments;
    case PrimitiveType::Capsule: // the ends stay round: its own size, fewer sides
        // A capsule's ends would be stretched by a scale that differs between the axes, so it
        // keeps its dimensions and scale stays 1.
        out = s;
        out.segments = std::max(8, s.segments / 2);
        return out.segments < s.segments;
    case PrimitiveType::Torus:
        out = s;
        // The default torus goes from 32 by 12 to 16 by 6 and then 8 by 4, where neither count can
        // fall further.
        out.segments = std::max(8, s.segments / 2);
        out.sides = std::max(4, s.sides / 2);
        return out.segments < s.segments || out.sides < s.sides;
    default: return false;
    }
}
} // namespace

std::shared_ptr<Mesh> Primitives::Shared(const PrimitiveSpec& spec) {
    // The map owns a reference to each mesh, so entries outlive their callers, and every request
    // with an equal key receives the same object.
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    std::string key = spec.Key();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto m = Create(spec);
    // Stored before the coarse mesh is attached; the map holds the same object as m, so SetCoarse
    // below shows through the cache too.
    cache[key] = m;
    PrimitiveSpec coarser;
    Vector3 scale;
    if (CoarserSpec(spec, coarser, scale)) {
        // The recursion builds a chain: the default sphere of 24 segments points to one of 12,
        // which points to one of 8.
        std::shared_ptr<Mesh> coarse = Shared(coarser);
        if (coarse->TriangleCount() < m->TriangleCount()) m->SetCoarse(std::move(coarse), scale);
    }
    return m;
}

std::shared_ptr<Mesh> Primitives::Box(const Vector3& size) {
    Builder b;
    Vector3 h = size * 0.5f;
    for (const Face& f : FACES) {
        uint32_t first = static_cast<uint32_t>(b.v.size());
        for (int r = 0; r <= 1; ++r)
            for (int c = 0; c <= 1; ++c) {
                // Each face gets four vertices of its own, 24 in all, so that normals stay flat up
                // to the edges. On the first face c = 0, r = 0 gives (-1, -1, -1) * h.
                Vector3 p = (f.n + f.right * (c * 2.f - 1.f) + f.up * (r * 2.f - 1.f)) * h;
                b.Add(p, f.n, {static_cast<float>(c), static_cast<float>(r)});
            }
        b.Grid(first, 1, 1);
    }
    return b.Finish("box");
}

std::shared_ptr<Mesh> Primitives::RoundedBox(const Vector3& size, float radius, int segments) {
    Vector3 h = size * 0.5f;
    // The radius can't exceed half the shortest side: a unit cube asked for 0.8 gets 0.5, which
    // leaves an inner box of size zero and so a ball.
    float r = std::min(std::max(radius, 0.f), std::min({h.x, h.y, h.z}));
    if (r <= 1e-6f) return Box(size);
    segments = Clamp(segments, 1, 32);
    // The surface is the set of points at distance r from this inner box; each vertex below is
    // found as a nearest inner point plus r times a direction.
    Vector3 inner = h - Vector3(r);
    // Per axis of a face: the flat part plus, at each end, the first 45 degrees
    // of the edge's arc (the neighbouring face carries the other 45).
    auto coords = [&](float hi) {
        std::vector<float> c;
        // The tangent spaces the points evenly by angle once they are pulled onto the arc. With 2
        // segments and r = 0.1 the offsets are about 0.041 and 0.1, for 22.5 and 45 degrees.
        for (int k = segments; k >= 1; --k) c.push_back(-hi - r * std::tan(Mathf::PI / 4.f * k / segments));
        c.push_back(-hi);
        // When the rounding uses up the whole side, -hi and hi coincide, and a second point would
        // only add a strip without width.
        if (hi > 1e-6f) c.push_back(hi);
        for (int k = 1; k <= segments; ++k) c.push_back(hi + r * std::tan(Mathf::PI / 4.f * k / segments));
        return c;
    };
    Builder b;
    for (const Face& f : FACES) {
        float hr = std::fabs(glm::dot(f.right, inner));
        float hu = std::fabs(glm::dot(f.up, inner));
        float hn = std::fabs(glm::dot(f.n, inner));
        float fullR = std::fabs(glm::dot(f.right, h)), fullU = std::fabs(glm::dot(f.up, h));
        auto cr = coords(hr), cu = coords(hu);
        uint32_t first = static_cast<uint32_t>(b.v.size());
        for (float v : cu)
            for (float u : cr) {
                // A point on the flat face (with the arc part past the inner box),
                // pulled onto the rounded surface around the inner box.
                Vector3 q = f.n * hn + f.right * Mathf::Clamp(u, -hr, hr) + f.up * Mathf::Clamp(v, -hu, hu);
                // On the flat part both leftovers are 0 and d is the face normal. At the outer
                // edge the leftover equals r, so d leans 45 degrees and meets the neighbouring
                // face at the same point.
                Vector3 d = f.n * r + f.right * (u - Mathf::Clamp(u, -hr, hr)) + f.up * (v - Mathf::Clamp(v, -hu, hu));
                Vector3 n = glm::length(d) > 1e-8f ? glm::normalize(d) : f.n;
                Vector3 p = q + n * r;
                // The UV follows the final position across the full side. For a unit cube with r =
                // 0.1 the face ends at about 0.471 rather than 0.5, so tu stops near 0.97.
                float tu = 0.5f + 0.5f * glm::dot(p, f.right) / std::max(fullR, 1e-6f);
                float tv = 0.5f + 0.5f * glm::dot(p, f.up) / std::max(fullU, 1e-6f);
                b.Add(p, r > 0.f ? n : f.n, {tu, tv});
            }
        b.Grid(first, static_cast<int>(cr.size()) - 1, static_cast<int>(cu.size()) - 1);
    }
    return b.Finish("roundedBox");
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    segments = Clamp(segments, 3, 256);
    Builder b;
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    uint32_t first = static_cast<uint32_t>(b.v.size());
    // Each ring has segments + 1 vertices: the last repeats the first position with u = 1. Without
    // it the final side would run the texture backwards from nearly 1 to 0.
    for (int row = 0; row <= 1; ++row)
        for (int s = 0; s <= segments; ++s) {
            float a = TAU * static_cast<float>(s) / static_cast<float>(segments);
            b.Add(Around(radius, a, row ? y1 : y0), Around(1.f, a, 0.f),
                  {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(row)});
        }
    b.Grid(first, segments, 1);
    Cap(b, radius, y1, segments, true);
    Cap(b, radius, y0, segments, false);
    return b.Finish("cylinder");
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments) {
    segments = Clamp(segments, 3, 256);
    Builder b;
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    // The upward lean of the side normal. With radius 0.5 and height 1 it is 0.5: the normal runs
    // along (0, 0.5, 1), at right angles to the edge (0, 1, -0.5) from rim to tip.
    float slope = radius / std::max(height, 1e-6f);
    for (int s = 0; s < segments; ++s) {
        float a0 = TAU * static_cast<float>(s) / static_cast<float>(segments);
        float a1 = TAU * static_cast<float>(s + 1) / static_cast<float>(segments);
        // The tip has no single outward direction, so every side gets its own tip vertex, with the
        // normal and u of the middle of that side.
        float am = (a0 + a1) * 0.5f;
        auto normal = [&](float a) { return glm::normalize(Around(1.f, a, slope)); };
        uint32_t tip = b.Add({0, y1, 0}, normal(am), {(static_cast<float>(s) + 0.5f) / segments, 1.f});
        uint32_t p0 = b.Add(Around(radius, a0, y0), normal(a0), {static_cast<float>(s) / segments, 0.f});
        uint32_t p1 = b.Add(Around(radius, a1, y0), normal(a1), {static_cast<float>(s + 1) / segments, 0.f});
        b.i.insert(b.i.end(), {tip, p0, p1});
    }
    Cap(b, radius, y0, segments, false);
    return b.Finish("cone");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments) {
    segments = Clamp(segments, 4, 256);
    // Half as many rings as segments makes the angular steps equal, since the rings span 180
    // degrees and the segments 360.
    int rings = std::max(2, segments / 2);
    Builder b;
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int r = 0; r <= rings; ++r) {
        // Runs from -90 to 90 degrees, so row 0 and v = 0 lie at the bottom pole.
        float phi = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings) - Mathf::PI / 2.f;
        for (int s = 0; s <= segments; ++s) {
            float a = TAU * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 n = Around(std::cos(phi), a, std::sin(phi));
            b.Add(n * radius, n, {static_cast<float>(s) / segments, static_cast<float>(r) / rings});
        }
    }
    // With 8 segments the 8 by 4 grid makes 64 triangles; the 16 flattened at the two poles are
    // dropped in Finish, leaving 48.
    b.Grid(first, segments, rings);
    return b.Finish("sphere");
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments) {
    segments = Clamp(segments, 4, 256);
    int half = std::max(1, segments / 4); // rings per hemisphere
    // Distance from the middle to each hemisphere's centre: 0.5 for height 2 and radius 0.5. A
    // height below twice the radius gives 0, and the result is a sphere of that radius, taller
    // than asked.
    float offset = std::max(height * 0.5f - radius, 0.f);
    Builder b;
    uint32_t first = static_cast<uint32_t>(b.v.size());
    int rows = 0;
    float total = 2.f * (offset + radius);
    // Bottom hemisphere rings, then the top one: the straight part is the
    // band between the two equators.
    for (int part = 0; part < 2; ++part)
        for (int r = 0; r <= half; ++r) {
            float phi = (part == 0 ? -Mathf::PI / 2.f : 0.f) + (Mathf::PI / 2.f) * static_cast<float>(r) / half;
            float y = (part == 0 ? -offset : offset);
            for (int s = 0; s <= segments; ++s) {
                float a = TAU * static_cast<float>(s) / static_cast<float>(segments);
                Vector3 n = Around(std::cos(phi), a, std::sin(phi));
                Vector3 p = n * radius + Vector3(0, y, 0);
                // v is the share of the total height, so the texture isn't squeezed at the ends:
                // with the default sizes the equators at y = -0.5 and 0.5 get 0.25 and 0.75.
                b.Add(p, n, {static_cast<float>(s) / segments, total > 0.f ? (p.y + total * 0.5f) / total : 0.f});
            }
            ++rows;
        }
    // Bands are one fewer than rings: 24 segments give 7 rings per hemisphere, 14 rows and 13
    // bands. If offset is 0 the middle band has no area and Finish drops it.
    b.Grid(first, segments, rows - 1);
    return b.Finish("capsule");
}

std::shared_ptr<Mesh> Primitives::Torus(float radius, float thickness, int segments, int sides) {
    segments = Clamp(segments, 3, 256);
    sides = Clamp(sides, 3, 128);
    Builder b;
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int t = 0; t <= sides; ++t) {
        float beta = TAU * static_cast<float>(t) / static_cast<float>(sides);
        for (int s = 0; s <= segments; ++s) {
            float a = TAU * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 centre = Around(radius, a, 0.f);
            // The tube's direction seen from its centre: beta = 0 points away from the y axis and
            // a quarter turn points up.
            Vector3 n = Around(std::cos(beta), a, std::sin(beta));
            b.Add(centre + n * thickness, n, {static_cast<float>(s) / segments, static_cast<float>(t) / sides});
        }
    }
    // Both directions wrap, so the last row and the last column repeat the first for the UV seam:
    // 32 by 12 needs 33 * 13 = 429 vertices.
    b.Grid(first, segments, sides);
    return b.Finish("torus");
}

std::shared_ptr<Mesh> Primitives::Plane(const Vector2& size, int subdivisions) {
    subdivisions = Clamp(subdivisions, 1, 256);
    Builder b;
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int r = 0; r <= subdivisions; ++r)
        for (int c = 0; c <= subdivisions; ++c) {
            float u = static_cast<float>(c) / subdivisions, v = static_cast<float>(r) / subdivisions;
            // size.y is the depth along z. Two subdivisions give 9 vertices and 8 triangles.
            b.Add({(u - 0.5f) * size.x, 0.f, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
        }
    b.Grid(first, subdivisions, subdivisions);
    return b.Finish("plane");
}

std::shared_ptr<Mesh> Primitives::Quad(const Vector2& size) {
    Builder b;
    uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int r = 0; r <= 1; ++r)
        for (int c = 0; c <= 1; ++c)
            b.Add({(c - 0.5f) * size.x, (r - 0.5f) * size.y, 0.f}, {0, 0, -1},
                  {static_cast<float>(c), static_cast<float>(r)});
    b.Grid(first, 1, 1);
    return b.Finish("quad");
}

std::shared_ptr<Mesh> Primitives::FromJson(const nlohmann::json& j, LoadContext& ctx) {
    PrimitiveType type;
    if (j.is_string()) {
        // The code relies on Fail throwing: type has no value until ParseType succeeds.
        if (!PrimitiveSpec::ParseType(j.get<std::string>(), type)) ctx.Fail("unknown primitive mesh \"" + j.get<std::string>() + "\"");
        return Shared(PrimitiveSpec::Defaults(type));
    }
    if (!j.is_object() || !j.contains("primitive") || !j["primitive"].is_string())
        ctx.Fail("expected a primitive name or {\"primitive\": name, ...}");
    {
        LoadContext::Scope s(ctx, "primitive");
        if (!PrimitiveSpec::ParseType(j["primitive"].get<std::string>(), type))
            ctx.Fail("unknown primitive mesh \"" + j["primitive"].get<std::string>() + "\"");
    }
    // The type is settled before the loop, so defaults and the meaning of "size" don't depend on
    // the order of the keys.
    PrimitiveSpec spec = PrimitiveSpec::Defaults(type);
    // Unknown keys fail, while a known parameter that the type doesn't use is still checked but
    // changes neither mesh nor key.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        LoadContext::Scope s(ctx, k);
        const nlohmann::json& v = it.value();
        auto positive = [&](float f) {
            // Written as a negated comparison so that NaN is refused as well.
            if (!(f > 0.f)) ctx.Fail("must be greater than 0");
            return f;
        };
        auto count = [&]() {
            // Compared as long long before narrowing, so a huge number can't wrap into the range.
            // The shape functions clamp further: "segments": 1 on a cylinder gives 3.
            if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 256) ctx.Fail("expected a whole number 1..256");
            return v.get<int>();
        };
        if (k == "primitive") continue;
        if (k == "size") {
            if (type == PrimitiveType::Plane || type == PrimitiveType::Quad) {
                Vector2 v2(1.f);
                FieldCodec<Vector2>::Read(v2, v, ctx);
                // For a plane [4, 2] becomes (4, 0, 2), for a quad (4, 2, 0), the components that
                // Key and CreateUncoloured read.
                spec.size = type == PrimitiveType::Plane ? Vector3(v2.x, 0.f, v2.y) : Vector3(v2.x, v2.y, 0.f);
            } else {
                FieldCodec<Vector3>::Read(spec.size, v, ctx);
            }
        } else if (k == "radius") {
            // A rounded box may have radius 0, which RoundedBox turns into a plain box; negative
            // values are raised to 0.
            spec.radius = type == PrimitiveType::RoundedBox ? std::max(detail::ReadFloat(v, ctx), 0.f)
                                                            : positive(detail::ReadFloat(v, ctx));
        } else if (k == "height") {
            spec.height = positive(detail::ReadFloat(v, ctx));
        } else if (k == "thickness") {
            spec.thickness = positive(detail::ReadFloat(v, ctx));
        } else if (k == "segments") {
            spec.segments = count();
        } else if (k == "sides") {
            spec.sides = count();
        } else if (k == "subdivisions") {
            spec.subdivisions = count();
        } else if (k == "color") {
            FieldCodec<Color>::Read(spec.color, v, ctx);
        } else {
            ctx.Fail("unknown primitive parameter \"" + k + "\"");
        }
    }
    return Shared(spec);
}

void FieldCodec<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& v, const nlohmann::json& j, LoadContext& ctx) {
    // Null clears the field. Otherwise v is assigned only after FromJson returns, so a failed read
    // leaves the old mesh.
    if (j.is_null()) {
        v.reset();
        return;
    }
    v = Primitives::FromJson(j, ctx);
}

} // namespace engine
