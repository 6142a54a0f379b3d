/*
 * Chooses the virtual camera to show and carries its pose and lens to the object the brain sits
 * on. ManualUpdate drives each step: it ages the shakes, asks Pick for the winner, starts,
 * advances or ends a blend in _state, and lets WriteOutput add the shakes to a copy in _output.
 * Keeping the two states apart means that a blend starts from the unshaken pose. Enabled brains
 * also register in a shared list, from which Main takes the newest.
 */
#include "engine/vcam/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {
namespace {
std::vector<CameraBrain*>& Brains() {
    static std::vector<CameraBrain*> v;
    return v;
}
} // namespace

void CameraBlendDefinition::Reflect(Reflector& r) {
    r.Field("style", &CameraBlendDefinition::style).Field("time", &CameraBlendDefinition::time);
}

// Cut returns full weight whatever t is, and the clamp keeps a late frame from overshooting the
// target pose.
float CameraBlendDefinition::Ease(float t) const {
    t = Mathf::Clamp01(t);
    switch (style) {
    case CameraBlendStyle::Cut: return 1.f;
    case CameraBlendStyle::Linear: return t;
    case CameraBlendStyle::EaseInOut: return Mathf::SmoothStep(0.f, 1.f, t);
    }
    return t;
}

void CameraBrain::Reflect(Reflector& r) {
    r.Field("_defaultBlend", &CameraBrain::_defaultBlend).Field("_ignoreTimeScale", &CameraBrain::_ignoreTimeScale);
}
ENGINE_COMPONENT(CameraBrain, Behaviour)

const std::vector<CameraBrain*>& CameraBrain::Live() { return Brains(); }

CameraBrain* CameraBrain::Main() { return Brains().empty() ? nullptr : Brains().back(); }

// Erasing here as well as in OnDisable keeps a dangling pointer out of the shared list; erasing an
// absent entry does nothing.
CameraBrain::~CameraBrain() { std::erase(Brains(), this); }

void CameraBrain::OnEnable() { Brains().push_back(this); }
void CameraBrain::OnDisable() { std::erase(Brains(), this); }

// Priority decides first and the later activation breaks ties: among priorities 10, 20 and 20, the
// second 20 wins if it was enabled last. Returns null when no camera is active.
VirtualCamera* CameraBrain::Pick() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : VirtualCamera::Live()) {
        if (!v->IsActiveAndEnabled()) continue;
        if (!best || v->Priority() > best->Priority() ||
            (v->Priority() == best->Priority() && v->ActivationOrder() > best->ActivationOrder()))
            best = v;
    }
    return best;
}

// Shakes without duration or strength are dropped, which also keeps WriteOutput from dividing by a
// zero duration.
void CameraBrain::Shake(const CameraShake& shake) {
    if (shake.duration <= 0.f || (shake.amplitude == 0.f && shake.rotationAmplitude == 0.f)) return;
    // Spread the phases so overlapping shakes do not cancel out.
    _shakes.push_back({shake, 0.f, 1.7f * static_cast<float>(++_shakeCount)});
}

std::vector<CameraShake> CameraBrain::ActiveShakes() const {
    std::vector<CameraShake> v;
    for (const RunningShake& s : _shakes) v.push_back(s.shake);
    return v;
}

void CameraBrain::ManualUpdate(float dt) {
    for (RunningShake& s : _shakes) s.elapsed += dt;
    // Finished shakes go before any output is written, so the linear fade in WriteOutput never
    // turns negative.
    std::erase_if(_shakes, [](const RunningShake& s) { return s.elapsed >= s.shake.duration; });
    VirtualCamera* incoming = Pick();
    if (!incoming) {
        // Nothing live (a rig switching its cameras off for a frame while it
        // changes their targets): hold what is shown, blend paused, and tell
        // no one; the camera that comes back next is compared with the last.
        WriteOutput();
        return;
    }
    VirtualCamera* outgoing = _active.Get();
    // The request is consumed only once a camera is live, so a cut asked for while none is live
    // waits for the next one. If the camera stays the same, the cut just ends the running blend.
    const bool cut = _cutNext;
    _cutNext = false;
    if (cut) _blend.reset();
    if (incoming != outgoing) {
        _blend.reset();
        // From whatever was shown, also when the camera before has gone.
        bool canBlend = !cut && _hasState && _defaultBlend.style != CameraBlendStyle::Cut && _defaultBlend.time > 0.f;
        // The blend keeps a frozen copy of _state as its start, so a switch in mid-blend goes on
        // from the blended pose without a jump.
        if (canBlend) _blend = CameraBlend{outgoing, incoming, _state, _defaultBlend, 0.f};
        _active = incoming;
        _state = _blend ? _blend->fromState : incoming->State();
        _hasState = true;
        WriteOutput();
        // Raised after the blend, state and transform are set, so handlers read finished values;
        // the step ends right after it.
        CameraActivated.Invoke(incoming, outgoing);
        return;
    }
    if (_blend) {
        _blend->elapsed += dt;
        // The target state is read anew each step, so the blend follows a camera that is still
        // moving. With a linear blend of 2 s, 0.5 s elapsed gives a weight of 0.25.
        _state = CameraState::Lerp(_blend->fromState, incoming->State(), _blend->Weight());
        // Ends the blend only after the state was computed, so this step already shows the full
        // target weight.
        if (_blend->elapsed >= _blend->Duration()) _blend.reset();
    } else {
        _state = incoming->State();
    }
    WriteOutput();
}

void CameraBrain::WriteOutput() {
    if (!_hasState) return;
    // Starting from a fresh copy each time keeps shake offsets from piling up over the frames.
    _output = _state;
    for (const RunningShake& s : _shakes) {
        // A shake of 0.3 s has a fade of 0.5 at 0.15 s, so an amplitude of 0.2 then moves each
        // axis by at most 0.1.
        float fade = 1.f - s.elapsed / s.shake.duration;
        float w = 2.f * Mathf::PI * s.shake.frequency * s.elapsed + s.phase;
        // Three unrelated sines per axis read as noise without a generator.
        Vector3 n(std::sin(w), std::sin(1.31f * w + 2.1f), std::sin(0.77f * w + 4.2f));
        _output.position += n * (s.shake.amplitude * fade);
        _output.rotation = _output.rotation * Quat::Euler(n * (s.shake.rotationAmplitude * fade));
    }
    GetTransform().SetPositionAndRotation(_output.position, _output.rotation);
    for (const auto& c : GetGameObject().Components()) {
        if (auto* lens = dynamic_cast<ILensTarget*>(c.get())) lens->ApplyLens(_output.lens);
        // The main camera itself takes the lens too.
        if (auto* cam = dynamic_cast<Camera*>(c.get())) {
            cam->SetOrthographic(_output.lens.orthographic);
            cam->SetFieldOfView(_output.lens.fieldOfView);
            cam->SetOrthographicSize(_output.lens.orthographicSize);
            cam->SetNearClipPlane(_output.lens.nearClipPlane);
            cam->SetFarClipPlane(_output.lens.farClipPlane);
        }
    }
}

} // namespace engine
