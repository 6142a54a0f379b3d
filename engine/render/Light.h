#pragma once
// A directional light (the sun over the supermarket): it shines along its
// object's +z. The first enabled one lights every lit material and, with
// shadows on, casts shadows over the part of the view nearer than
// shadowDistance.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

template <> struct EnumNames<LightShadows> {
    static std::optional<LightShadows> Parse(const std::string& s);
};

class Light final : public Behaviour {
    ENGINE_TYPE(Light)

public:
    static void Reflect(Reflector& r);
    ~Light() override;

    // The light used for drawing: the first enabled one (null when none).
    static Light* Main();

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    LightShadows Shadows() const { return _shadows; }
    void SetShadows(LightShadows s) { _shadows = s; }
    // 0 no darkening .. 1 full.
    float ShadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float s) { _shadowStrength = s; }
    float ShadowDistance() const { return _shadowDistance; }
    void SetShadowDistance(float d) { _shadowDistance = d; }
    int ShadowResolution() const { return _shadowResolution; }
    void SetShadowResolution(int r) { _shadowResolution = r; }
    // World units the receiving surface is pushed toward the light before the test.
    float ShadowNormalBias() const { return _shadowNormalBias; }
    // Direction the light travels, in world space.
    Vector3 Direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color{0.85f, 0.82f, 0.77f, 1.f};
    float _intensity = 1.f;
    LightShadows _shadows = LightShadows::Soft;
    float _shadowStrength = 0.6f;
    float _shadowDistance = 40.f;
    int _shadowResolution = 2048;
    float _shadowNormalBias = 0.04f;
    bool _listed = false;
};

} // namespace engine
