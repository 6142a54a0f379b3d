/*
 * Turns a running clock into a slanted band of light that crosses the element's rectangle. Update
 * advances the clock and wraps it over one sweep plus one pause, SweepProgress maps it to 0..1 or
 * to -1 when nothing should show, and PopulateMesh places the band from that value. The band is
 * built as two quads, each clipped to the rectangle's left and right sides before it becomes
 * triangles.
 */
#include "engine/ui/UiShine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_COMPONENT(UiShine, Graphic)

UiShine::UiShine() {
    _color = Color(1.f, 1.f, 1.f, 0.45f);
    _raycastTarget = false;
}

void UiShine::Reflect(Reflector& r) {
    r.Field("sweepTime", &UiShine::_sweepTime)
        .Field("pause", &UiShine::_pause)
        .Field("bandWidth", &UiShine::_bandWidth)
        .Field("slant", &UiShine::_slant)
        .Field("playOnEnable", &UiShine::_playOnEnable);
}

void UiShine::Play() {
    _playing = true;
    _clock = 0.f;
}

void UiShine::Stop() { _playing = false; }

// With a sweep of 0.6 s and a pause of 1.8 s, a clock of 0.3 gives 0.5 and a clock of 0.9 gives
// -1. A sweep time of zero also ends in the -1 branch, so the division never sees it.
float UiShine::SweepProgress() const {
    if (!_playing || _clock >= _sweepTime) return -1.f;
    return _clock / _sweepTime;
}

void UiShine::OnEnable() {
    if (_playOnEnable) Play();
}

void UiShine::Update() {
    if (!_playing) return;
    _clock += Time::UnscaledDeltaTime();
    const float cycle = _sweepTime + _pause;
    // The remainder keeps the overshoot: with a cycle of 2.4 s, a clock of 2.45 goes on at 0.05,
    // and a long frame skips whole cycles. A cycle of zero is left out because fmod by zero gives
    // NaN.
    if (cycle > 0.f) _clock = std::fmod(_clock, cycle);
}

namespace {
// Keeps the part of a convex polygon with lo <= x <= hi, colours blended
// along the cut edges.
std::vector<UiVertex> ClipX(std::vector<UiVertex> poly, float lo, float hi) {
    // One pass for each side: every polygon edge keeps its start if inside and gains a new point
    // where it crosses the limit.
    for (int side = 0; side < 2; ++side) {
        auto inside = [&](const UiVertex& v) { return side == 0 ? v.position.x >= lo : v.position.x <= hi; };
        const float edge = side == 0 ? lo : hi;
        std::vector<UiVertex> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const UiVertex& a = poly[i];
            const UiVertex& b = poly[(i + 1) % poly.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) {
                // The two ends lie on opposite sides of the limit here, so their x values differ
                // and the divisor is not zero.
                const float t = (edge - a.position.x) / (b.position.x - a.position.x);
                UiVertex m = a;
                m.position = a.position + (b.position - a.position) * t;
                m.color = Color(a.color.r, a.color.g, a.color.b, a.color.a + (b.color.a - a.color.a) * t);
                out.push_back(m);
            }
        }
        poly = std::move(out);
        // Fewer than three points enclose no area, so the caller gets an empty polygon and adds no
        // triangles.
        if (poly.size() < 3) return {};
    }
    return poly;
}
} // namespace

void UiShine::PopulateMesh(UiMesh& mesh) {
    const float t = SweepProgress();
    if (t < 0.f) return;
    const Rect r = LocalRect();
    if (r.width <= 0.f || r.height <= 0.f) return;
    // The clamp keeps the tangent finite, at most about 1.73 either way.
    const float lean = std::tan(std::clamp(_slant, -60.f, 60.f) * Mathf::Deg2Rad);
    const float half = _bandWidth * 0.5f;
    // The band's centre line crosses the middle height at x = c; it enters
    // wholly outside on the left and leaves wholly outside on the right.
    const float reach = half + std::abs(lean) * r.height * 0.5f + 0.5f;
    // For a rectangle from 0 to 100, a band of 36 and no slant, reach is 18.5, so c runs from
    // -18.5 to 118.5 and is 50 at half time.
    const float c = r.x - reach + (r.width + 2.f * reach) * t;
    const float midY = r.y + r.height * 0.5f;
    auto at = [&](float s, float y, float alpha) {
        UiVertex v;
        v.position = {s + (y - midY) * lean, y};
        v.uv = {0.f, 0.f};
        v.color = Color(1.f, 1.f, 1.f, alpha);
        return v;
    };
    // Two halves: fading in towards the centre line, then out.
    const float edges[3] = {c - half, c, c + half};
    for (int h = 0; h < 2; ++h) {
        const float a0 = h == 0 ? 0.f : 1.f, a1 = h == 0 ? 1.f : 0.f;
        std::vector<UiVertex> quad = {at(edges[h], r.y, a0), at(edges[h], r.yMax(), a0), at(edges[h + 1], r.yMax(), a1),
                                      at(edges[h + 1], r.y, a1)};
        std::vector<UiVertex> part = ClipX(std::move(quad), r.x, r.xMax());
        // A fan from the first point covers the whole part because clipping a convex quad leaves
        // it convex.
        for (size_t i = 1; i + 1 < part.size(); ++i) mesh.AddTriangle(part[0], part[i], part[i + 1]);
    }
}

} // namespace engine
