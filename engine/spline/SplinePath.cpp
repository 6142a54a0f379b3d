/*
 * Evaluates a curve through control points by distance travelled, in world space. A fraction
 * becomes a distance, PercentToParam looks that up in a table of cumulative lengths to get a
 * segment parameter, and LocalAt turns the parameter into a local position. SampleAt adds the
 * direction, size and orientation there. EnsureTable rebuilds the table on demand, so a change to
 * the points or the sample count must set _tableVersion to 0, while a moved object is noticed
 * through its transform version.
 */
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"

namespace engine {

void SplinePath::Reflect(Reflector& r) {
    r.Field("_points", &SplinePath::_points).Field("_samplesPerSegment", &SplinePath::_samplesPerSegment);
}
ENGINE_COMPONENT(SplinePath, Component)

void SplinePath::SetPoints(std::vector<SplinePoint> points) {
    _points = std::move(points);
    _tableVersion = 0;
}

void SplinePath::SetPoint(int index, const SplinePoint& point) {
    // Checked before anything is written, so a bad index leaves the points and the table as they
    // were.
    if (index < 0 || index >= PointCount()) throw ArgumentOutOfRangeException("index");
    _points[static_cast<size_t>(index)] = point;
    _tableVersion = 0;
}

void SplinePath::SetSamplesPerSegment(int samples) {
    _samplesPerSegment = std::max(1, samples);
    _tableVersion = 0;
}

namespace {

// Centripetal Catmull-Rom (Barry and Goldman's pyramid) between p1 and p2.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float s) {
    // Knots are spaced by the square root of the distance, so points 4 units apart are 2 apart in
    // t. The small minimum keeps the divisors below from being zero when points coincide.
    auto knot = [](float t, const Vector3& a, const Vector3& b) {
        float d = glm::length(b - a);
        return t + std::max(std::sqrt(d), 1e-4f);
    };
    const float t0 = 0.f;
    const float t1 = knot(t0, p0, p1);
    const float t2 = knot(t1, p1, p2);
    const float t3 = knot(t2, p2, p3);
    // Maps s from 0..1 onto t1..t2, the middle span; p0 and p3 only shape the curve there.
    const float t = t1 + (t2 - t1) * s;
    Vector3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
    Vector3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
    Vector3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
    Vector3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    Vector3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

} // namespace

// Needs at least one point; callers deal with an empty path first. The whole part of u picks the
// segment and the rest is the position within it: 1.5 is half-way in parameter, not in distance,
// between points 1 and 2.
Vector3 SplinePath::LocalAt(double u) const {
    const int n = PointCount();
    if (n == 1) return _points[0].position;
    const int segments = n - 1;
    u = std::clamp(u, 0.0, static_cast<double>(segments));
    // The last point belongs to the last segment: with 4 points, u = 3 gives i = 2 and s = 1,
    // which keeps i + 1 in range.
    int i = std::min(static_cast<int>(std::floor(u)), segments - 1);
    float s = static_cast<float>(u - i);
    const Vector3& p1 = _points[static_cast<size_t>(i)].position;
    const Vector3& p2 = _points[static_cast<size_t>(i + 1)].position;
    // Control points are returned exactly, without rounding from the blend.
    if (s <= 0.f) return p1;
    if (s >= 1.f) return p2;
    // Ends are continued by mirroring the neighbour, so a two-point path is straight.
    Vector3 p0 = i > 0 ? _points[static_cast<size_t>(i - 1)].position : 2.f * p1 - p2;
    Vector3 p3 = i + 2 < n ? _points[static_cast<size_t>(i + 2)].position : 2.f * p2 - p1;
    return CatmullRom(p0, p1, p2, p3, s);
}

void SplinePath::EnsureTable() const {
    const uint64_t version = GetTransform().Version();
    // With fewer than two points the table stays empty, so this test fails on each call and the
    // short path below runs again.
    if (_tableVersion == version && !_tableParam.empty()) return;
    _tableParam.clear();
    _tableLength.clear();
    const int n = PointCount();
    if (n >= 2) {
        const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
        // Four points at 24 samples per segment make 72 steps and 73 entries. Segment i starts at
        // entry i * 24, a layout SampleAt relies on.
        const int steps = (n - 1) * std::max(1, _samplesPerSegment);
        _tableParam.reserve(static_cast<size_t>(steps) + 1);
        _tableLength.reserve(static_cast<size_t>(steps) + 1);
        // Points are transformed before being measured, so lengths include the object's scale; a w
        // of 1 applies the translation as well.
        Vector3 prev(m * Vector4(LocalAt(0.0), 1.f));
        double total = 0.0;
        _tableParam.push_back(0.0);
        _tableLength.push_back(0.0);
        for (int k = 1; k <= steps; ++k) {
            double u = static_cast<double>(k) / _samplesPerSegment;
            Vector3 p(m * Vector4(LocalAt(u), 1.f));
            total += glm::length(p - prev);
            prev = p;
            _tableParam.push_back(u);
            _tableLength.push_back(total);
        }
    }
    _tableVersion = version;
}

float SplinePath::Length() const {
    EnsureTable();
    return _tableLength.empty() ? 0.f : static_cast<float>(_tableLength.back());
}

float SplinePath::PercentToDistance(double percent) const {
    return static_cast<float>(std::clamp(percent, 0.0, 1.0) * Length());
}

double SplinePath::DistanceToPercent(float distance) const {
    float len = Length();
    // A path without length has no distances to divide by, so each distance maps to the start.
    if (len <= 0.f) return 0.0;
    return std::clamp(static_cast<double>(distance) / len, 0.0, 1.0);
}

float SplinePath::CalculateLength(double from, double to) const {
    return std::fabs(PercentToDistance(to) - PercentToDistance(from));
}

// On a path 12 units long, Travel(0.5, -3) gives 0.5 - 0.25 = 0.25. A path without length leaves
// the clamped start fraction unchanged.
double SplinePath::Travel(double from, float distance) const {
    float len = Length();
    if (len <= 0.f) return std::clamp(from, 0.0, 1.0);
    return std::clamp(from + static_cast<double>(distance) / len, 0.0, 1.0);
}

// Finds the table span holding the wanted distance and interpolates inside it. With lengths 0, 2,
// 6, 10 at parameters 0, 1, 2, 3, a percent of 0.5 is distance 5, three quarters of the way from 2
// to 6, so the result is 1.75.
double SplinePath::PercentToParam(double percent) const {
    EnsureTable();
    if (_tableLength.size() < 2) return 0.0;
    const double total = _tableLength.back();
    // When all the points coincide there is no distance to search by, so the fraction is spread
    // evenly over the parameter.
    if (total <= 0.0) return percent * _tableParam.back();
    const double d = std::clamp(percent, 0.0, 1.0) * total;
    // Finds the first entry beyond d, which skips spans of zero length. At the full length there
    // is none, and the last parameter is returned.
    auto it = std::upper_bound(_tableLength.begin(), _tableLength.end(), d);
    if (it == _tableLength.end()) return _tableParam.back();
    size_t j = static_cast<size_t>(it - _tableLength.begin());
    if (j == 0) return 0.0;
    double l0 = _tableLength[j - 1], l1 = _tableLength[j];
    double f = l1 > l0 ? (d - l0) / (l1 - l0) : 0.0;
    return _tableParam[j - 1] + f * (_tableParam[j] - _tableParam[j - 1]);
}

// Expects u and percent to name the same place: u gives position and direction, percent the
// distance used for blending. Callers must pass percent already clamped, as Evaluate does.
SplineSample SplinePath::SampleAt(double u, double percent) const {
    EnsureTable();
    const Transform& tr = GetTransform();
    SplineSample s;
    s.percent = percent;
    const int n = PointCount();
    if (n == 0) {
        s.position = tr.Position();
        s.forward = tr.Forward();
        s.up = tr.Up();
        s.right = tr.Right();
        return s;
    }
    const Matrix4x4& m = tr.LocalToWorldMatrix();
    s.position = Vector3(m * Vector4(LocalAt(u), 1.f));
    // The object's own forward stands in when there is one point or the curve does not move around
    // u.
    Vector3 tangent = tr.Forward();
    if (n >= 2) {
        const double segments = n - 1;
        const double h = 1e-3;
        // The direction comes from the difference between two nearby positions; at either end of
        // the path the pair is cut to one side.
        double a = std::max(0.0, u - h), b = std::min(segments, u + h);
        // A w of 0 leaves out the translation, since this is a direction.
        Vector3 d = Vector3(m * Vector4(LocalAt(b) - LocalAt(a), 0.f));
        if (glm::length(d) > 1e-7f) tangent = glm::normalize(d);
    }
    // Size and normal blend between the segment's two points by distance along it.
    int i = n >= 2 ? std::min(static_cast<int>(std::floor(u)), n - 2) : 0;
    float f = 0.f;
    if (n >= 2) {
        // The share of the parameter is the fallback for a segment that has no length in the
        // table.
        f = static_cast<float>(std::clamp(u - i, 0.0, 1.0));
        const size_t k = static_cast<size_t>(std::max(1, _samplesPerSegment));
        const size_t a = static_cast<size_t>(i) * k, b = a + k;
        if (b < _tableLength.size() && _tableLength[b] > _tableLength[a]) {
            double d = percent * _tableLength.back();
            // If the segment runs from length 10 to 30 and d is 15, f is 0.25, so sizes 1 and 3
            // blend to 1.5.
            f = static_cast<float>(std::clamp((d - _tableLength[a]) / (_tableLength[b] - _tableLength[a]), 0.0, 1.0));
        }
    }
    const SplinePoint& p1 = _points[static_cast<size_t>(i)];
    // On a one-point path the index is held at 0, so both ends of the blend are the same point.
    const SplinePoint& p2 = _points[static_cast<size_t>(std::min(i + 1, n - 1))];
    s.size = p1.size + (p2.size - p1.size) * f;
    Vector3 normal = Vector3(m * Vector4(p1.normal * (1.f - f) + p2.normal * f, 0.f));
    // Removing the part of the normal that lies along the tangent makes up perpendicular to it.
    // What remains can be nearly zero, so its length is tested before it is normalized.
    Vector3 up = normal - tangent * glm::dot(normal, tangent);
    if (glm::length(up) < 1e-5f) {
        // Normal along the path: fall back on the world's up, then the object's right.
        up = Vec3::up - tangent * tangent.y;
        if (glm::length(up) < 1e-5f) up = glm::cross(tangent, tr.Right());
    }
    s.forward = tangent;
    s.up = glm::normalize(up);
    s.right = glm::cross(s.up, s.forward); // +x right of +z with +y up
    return s;
}

SplineSample SplinePath::Evaluate(double percent) const {
    percent = std::clamp(percent, 0.0, 1.0);
    return SampleAt(PercentToParam(percent), percent);
}

// Skips the direction and normal work of Evaluate, which suits Project's repeated calls. A percent
// outside 0..1 still ends up on the path, because the lookup or LocalAt clamps it.
Vector3 SplinePath::EvaluatePosition(double percent) const {
    if (_points.empty()) return GetTransform().Position();
    const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
    return Vector3(m * Vector4(LocalAt(PercentToParam(percent)), 1.f));
}

SplineSample SplinePath::Project(const Vector3& worldPoint) const {
    EnsureTable();
    if (_tableLength.size() < 2 || _tableLength.back() <= 0.0) return Evaluate(0.0);
    const double total = _tableLength.back();
    // Nearest table sample, then a golden-section search on the spans beside it.
    const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
    // Each table sample is measured, so the cost grows with the number of points times the samples
    // per segment.
    size_t best = 0;
    float bestDist = INFINITY;
    for (size_t k = 0; k < _tableLength.size(); ++k) {
        float d = glm::distance(Vector3(m * Vector4(LocalAt(_tableParam[k]), 1.f)), worldPoint);
        if (d < bestDist) {
            bestDist = d;
            best = k;
        }
    }
    // The bracket covers the spans on both sides of the best sample, as fractions of the length;
    // at an end of the path it covers just one.
    double lo = _tableLength[best > 0 ? best - 1 : 0] / total;
    double hi = _tableLength[std::min(best + 1, _tableLength.size() - 1)] / total;
    // Squared distances in double: near the minimum they change by less than a float can tell.
    auto dist2 = [&](double percent) {
        glm::dvec3 d = glm::dvec3(EvaluatePosition(percent)) - glm::dvec3(worldPoint);
        return glm::dot(d, d);
    };
    const double g = 0.6180339887498949;
    // Golden-section probes: for a bracket of 0 to 1 they sit at about 0.382 and 0.618.
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    double f1 = dist2(x1);
    double f2 = dist2(x2);
    // Each pass keeps about 0.618 of the bracket and needs only one new distance, because the
    // surviving probe falls where the other is wanted. If 0.382 is nearer, hi becomes 0.618, 0.382
    // becomes x2 and only x1, near 0.236, is measured.
    for (int it = 0; it < 40 && hi - lo > 1e-9; ++it) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = dist2(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = dist2(x2);
        }
    }
    return Evaluate((lo + hi) * 0.5);
}

} // namespace engine
