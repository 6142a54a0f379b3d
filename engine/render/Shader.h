#pragma once
// A linked program of one of the engine's shader kinds, with its uniform
// locations looked up once. Programs are built on first use and shared by
// every material of that kind.
#include <array>
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/shaders/BuiltinShaders.h"

namespace engine {

enum class ShaderUniform {
    Model, ViewProj, LightViewProj, UVTransform, ShadowNormalBias, Color, Emission, MainTex, ShadowMap, Flags,
    LightDir, LightColor, AmbientSky, AmbientGround, Shadow, Fog, FogColor, CameraPos, CameraRight, CameraUp,
    Projection, Count
};

class Shader {
public:
    // The shared program; null when there is no context or it failed to build
    // (the compiler's log is written to the platform log once).
    static Shader* Get(ShaderKind kind, bool instanced = false);
    // The parts variant (merged meshes placed by a block of matrices); null
    // for kinds without one.
    static Shader* GetParts(ShaderKind kind);
    // Drops every program (the context went away).
    static void ForgetAll();

    ShaderKind Kind() const { return _kind; }
    bool Instanced() const { return _instanced; }
    bool Parts() const { return _parts; }
    unsigned Program() const { return _program; }
    void Use() const;
    bool Has(ShaderUniform u) const { return _locations[static_cast<size_t>(u)] >= 0; }
    void Set(ShaderUniform u, float v) const;
    void Set(ShaderUniform u, const Vector3& v) const;
    void Set(ShaderUniform u, const Vector4& v) const;
    void Set(ShaderUniform u, const Color& c) const { Set(u, Vector4(c.r, c.g, c.b, c.a)); }
    void Set(ShaderUniform u, const Matrix4x4& m) const;
    void SetInt(ShaderUniform u, int v) const;

    ~Shader();

private:
    Shader() = default;
    static Shader* Build(ShaderKind kind, int variant);
    ShaderKind _kind = ShaderKind::Lit;
    bool _instanced = false;
    bool _parts = false;
    unsigned _program = 0;
    uint32_t _generation = 0;
    std::array<int, static_cast<size_t>(ShaderUniform::Count)> _locations{};
};

} // namespace engine
