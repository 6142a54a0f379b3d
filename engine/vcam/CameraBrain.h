#pragma once
// Sits on the main camera and shows the virtual cameras: each frame (after
// LateUpdate and the virtual cameras) it picks the live virtual camera with
// the highest priority, the last activated among equals. When that changes
// it starts a blend from what it showed to the new camera (position,
// rotation and lens over the blend time with its ease) and raises
// CameraActivated(incoming, outgoing) with the blend already set up, so a
// handler can read ActiveBlendDuration(). Switching in the middle of a blend
// starts a new one from the blended pose. While no virtual camera is live
// the brain holds its last pose (and any blend) and raises nothing. Camera
// shakes move only the brain's output, never the virtual cameras.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"
#include "engine/vcam/CameraState.h"

namespace engine {

class VirtualCamera;

enum class CameraBlendStyle { Cut, Linear, EaseInOut };

template <> struct EnumNames<CameraBlendStyle> {
    static std::optional<CameraBlendStyle> Parse(const std::string& s) {
        if (s == "Cut") return CameraBlendStyle::Cut;
        if (s == "Linear") return CameraBlendStyle::Linear;
        if (s == "EaseInOut") return CameraBlendStyle::EaseInOut;
        return std::nullopt;
    }
};

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.f; // seconds
    static void Reflect(Reflector& r);
    float Ease(float t) const;
};

struct CameraBlend {
    Ref<VirtualCamera> from;
    Ref<VirtualCamera> to;
    CameraState fromState; // what was shown when the blend began
    CameraBlendDefinition definition;
    float elapsed = 0.f;
    float Duration() const { return definition.time; }
    float Weight() const { return definition.Ease(definition.time > 0.f ? elapsed / definition.time : 1.f); }
};

// A decaying shake of the output: position in world units, rotation in
// degrees, at a frequency in Hz, fading linearly to nothing over its duration.
struct CameraShake {
    float amplitude = 0.2f;
    float rotationAmplitude = 1.f;
    float frequency = 20.f;
    float duration = 0.3f;
};

class CameraBrain : public Behaviour {
    ENGINE_TYPE(CameraBrain)

public:
    static void Reflect(Reflector& r);
    ~CameraBrain() override;

    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blend.has_value(); }
    const CameraBlend* ActiveBlend() const { return _blend ? &*_blend : nullptr; }
    // 0 when no blend runs.
    float ActiveBlendDuration() const { return _blend ? _blend->Duration() : 0.f; }
    const CameraBlendDefinition& DefaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(const CameraBlendDefinition& d) { _defaultBlend = d; }

    // What the virtual cameras give (before shakes), and what is shown.
    const CameraState& BlendedState() const { return _state; }
    const CameraState& OutputState() const { return _output; }

    // The next camera change (or the live camera as it is now) is shown at
    // once, without a blend: a new level's first frame must not drift in
    // from wherever the last level ended.
    void CutToNext() { _cutNext = true; }

    void Shake(const CameraShake& shake);
    bool IsShaking() const { return !_shakes.empty(); }
    // The shakes still running, as they were asked for.
    std::vector<CameraShake> ActiveShakes() const;
    // How many shakes this brain has started since it was made.
    uint32_t ShakesStarted() const { return _shakeCount; }

    // (incoming, outgoing); outgoing is null for the first camera (or when
    // the camera shown before has been destroyed).
    Event<VirtualCamera*, VirtualCamera*> CameraActivated;

    // One step: pick, blend, shake, write the main camera's pose and lens
    // (its Camera and any ILensTarget on the object) (the camera
    // subsystem calls it each frame).
    void ManualUpdate(float dt);
    bool IgnoresTimeScale() const { return _ignoreTimeScale; }

    // The brain enabled last (the main camera's).
    static CameraBrain* Main();
    static const std::vector<CameraBrain*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    VirtualCamera* Pick() const;
    void WriteOutput();

    CameraBlendDefinition _defaultBlend;
    bool _ignoreTimeScale = false;

    Ref<VirtualCamera> _active;
    std::optional<CameraBlend> _blend;
    bool _hasState = false;
    bool _cutNext = false;
    CameraState _state;
    CameraState _output;
    struct RunningShake {
        CameraShake shake;
        float elapsed = 0.f;
        float phase = 0.f;
    };
    std::vector<RunningShake> _shakes;
    uint32_t _shakeCount = 0;
};

} // namespace engine
