#pragma once
// A smooth path through control points (centripetal Catmull-Rom, so uneven
// spacing makes no loops or cusps), evaluated in world space. Fractions of
// the path are fractions of its length: 0.5 is half-way along it, and equal
// steps of fraction are equal distances. Lengths come from a table of
// samples, rebuilt when the points or the object's transform change.
//
// Template fields: "_points" (list of SplinePoint), "_samplesPerSegment".
#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/SplinePoint.h"

namespace engine {

class SplinePath : public Component {
    ENGINE_TYPE(SplinePath)

public:
    static void Reflect(Reflector& r);

    const std::vector<SplinePoint>& Points() const { return _points; }
    int PointCount() const { return static_cast<int>(_points.size()); }
    void SetPoints(std::vector<SplinePoint> points);
    void SetPoint(int index, const SplinePoint& point);
    void SetSamplesPerSegment(int samples);

    // `percent` is clamped to 0..1. A path of one point is that point; an
    // empty one is the object's own position.
    SplineSample Evaluate(double percent) const;
    Vector3 EvaluatePosition(double percent) const;
    float Length() const;
    // Length between two fractions (in either order).
    float CalculateLength(double from = 0.0, double to = 1.0) const;
    double DistanceToPercent(float distance) const;
    float PercentToDistance(double percent) const;
    // The fraction `distance` units further along from `from` (backwards when
    // negative), stopping at the ends.
    double Travel(double from, float distance) const;
    // The nearest place on the path to a world point.
    SplineSample Project(const Vector3& worldPoint) const;

    void OnAfterLoad() override { _tableVersion = 0; }

private:
    // Segment parameter u in [0, segments] to a local-space position.
    Vector3 LocalAt(double u) const;
    SplineSample SampleAt(double u, double percent) const;
    double PercentToParam(double percent) const;
    void EnsureTable() const;

    std::vector<SplinePoint> _points;
    int _samplesPerSegment = 24;

    mutable uint64_t _tableVersion = 0; // transform version the table was built for; 0: stale
    mutable std::vector<double> _tableParam;
    mutable std::vector<double> _tableLength; // cumulative world length at each sample
};

} // namespace engine
