#pragma once
// Moves its object along a spline path at a speed in units per second while
// following is on, placing it on the path and turning it to the path's frame
// every frame (in Update). At the end it stops (or wraps, or turns back) and
// raises OnEndReached. Rebinding to another path keeps the current fraction.
//
// Template fields: "_spline" (a SplinePath reference), "_followSpeed",
// "_follow", "_startPercent", "_wrapMode" ("Stop", "Loop", "PingPong"),
// "_applyPosition", "_applyRotation".
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/spline/SplinePath.h"

namespace engine {

enum class SplineWrapMode { Stop, Loop, PingPong };

template <>
struct EnumNames<SplineWrapMode> {
    static std::optional<SplineWrapMode> Parse(const std::string& s) {
        if (s == "Stop") return SplineWrapMode::Stop;
        if (s == "Loop") return SplineWrapMode::Loop;
        if (s == "PingPong") return SplineWrapMode::PingPong;
        return std::nullopt;
    }
};

class SplineFollower : public Behaviour {
    ENGINE_TYPE(SplineFollower)

public:
    static void Reflect(Reflector& r);

    SplinePath* Spline() const { return _spline.Get(); }
    // Binds another path (or none); the fraction is kept and the object is
    // placed on the new path at once, following or not.
    void SetSpline(SplinePath* spline);
    float FollowSpeed() const { return _followSpeed; }
    void SetFollowSpeed(float unitsPerSecond) { _followSpeed = unitsPerSecond; }
    bool Follow() const { return _follow; }
    void SetFollow(bool follow) { _follow = follow; }
    SplineWrapMode WrapMode() const { return _wrapMode; }
    void SetWrapMode(SplineWrapMode mode) { _wrapMode = mode; }

    // Current fraction of the path, 0..1.
    double Percent() const { return _percent; }
    // Jumps to a fraction and places the object there at once (set before
    // the first frame, it replaces the start fraction).
    void SetPercent(double percent);
    // Distance travelled along the path from its start.
    float Distance() const;
    // Where the object was last placed.
    const SplineSample& Result() const { return _result; }

    Event<> OnEndReached;

    void Start() override;
    void Update() override;

    // Places the object at the current fraction.
    void ApplyNow();

private:
    Ref<SplinePath> _spline;
    float _followSpeed = 1.f;
    bool _follow = true;
    double _startPercent = 0.0;
    SplineWrapMode _wrapMode = SplineWrapMode::Stop;
    bool _applyPosition = true;
    bool _applyRotation = true;

    double _percent = 0.0;
    int _direction = 1; // ping-pong: -1 on the way back
    bool _atEnd = false;
    bool _percentSet = false; // SetPercent came before Start
    SplineSample _result;
};

} // namespace engine
