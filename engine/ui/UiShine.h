#pragma once
// A moving highlight over a button: a soft, slanted band of light sweeps
// across the element's rectangle, pauses, and sweeps again for as long as it
// plays. It draws over whatever was drawn before it (put it after the
// button's picture), never catches pointer rays, and runs on real time, so
// it keeps moving while the game stands still. The band is clipped to the
// element's rectangle: on a rounded button, give the shine a child rectangle
// inset from the ends by the corner radius and it never leaves the shape.
#include "engine/ui/Graphic.h"

namespace engine {

class UiShine : public Graphic {
    ENGINE_TYPE(UiShine)

public:
    UiShine();
    static void Reflect(Reflector& r);

    // Starts a sweep at once (from the left edge).
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    // Where the band is in the current sweep, 0..1; negative while pausing or stopped.
    float SweepProgress() const;

    float SweepTime() const { return _sweepTime; }
    void SetSweepTime(float s) { _sweepTime = s > 0.01f ? s : 0.01f; }
    float Pause() const { return _pause; }
    void SetPause(float s) { _pause = s > 0.f ? s : 0.f; }
    float BandWidth() const { return _bandWidth; }
    void SetBandWidth(float w) { _bandWidth = w > 1.f ? w : 1.f; }
    // Degrees the band leans from the vertical.
    float Slant() const { return _slant; }
    void SetSlant(float degrees) { _slant = degrees; }

    void PopulateMesh(UiMesh& mesh) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float _sweepTime = 0.6f;  // s for one pass
    float _pause = 1.8f;      // s between passes
    float _bandWidth = 36.f;  // canvas units
    float _slant = 20.f;      // degrees
    bool _playOnEnable = true;
    bool _playing = false;
    float _clock = 0.f;
};

} // namespace engine
