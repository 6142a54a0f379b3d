/*
 * Builds tweens for transforms, UI elements and plain values. A factory wraps a getter and a
 * setter in a ValueTween, adds a shape or startup hook where a straight blend won't do, and passes
 * it to Start, which gives it the default ease and registers it with TweenManager. Anything that
 * must replace the default ease is therefore set after Start. Punches and shakes follow a list of
 * offsets from the start value, built by PunchPath or ShakePath and read by AlongPath. The lambdas
 * hold raw pointers, so the object tweens also call SetTarget.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/Motion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

template <class T>
std::shared_ptr<ValueTween<T>> Make(std::function<T()> g, std::function<void(const T&)> s, const T& end, float seconds) {
    return std::make_shared<ValueTween<T>>(std::move(g), std::move(s), end, seconds);
}

} // namespace

Tween Tweens::Value(float from, float to, float seconds, std::function<void(float)> onValue) {
    // The wrapper accepts an empty onValue: the tween still runs its time and calls nothing.
    auto core = Make<float>([from] { return from; }, [fn = std::move(onValue)](const float& v) { if (fn) fn(v); },
                            to, seconds);
    // With a from value set, Startup takes it directly and never calls the getter.
    core->SetFrom(from);
    return Start(core);
}

// A timer made of a tween from 0 to 1 whose setter does nothing; the work hangs on completion, so
// a tween that is cleared before its end does not reach fn through its setter.
Tween Tweens::DelayedCall(float seconds, std::function<void()> fn) {
    auto core = Make<float>([] { return 0.f; }, [](const float&) {}, 1.f, seconds);
    Tween t = Start(core);
    t.SetEase(Ease::Linear).OnComplete(std::move(fn));
    return t;
}

// The start position is read when the tween first runs, not here, so a delayed move begins
// wherever the object is by then. SetTarget lets ValueTween see that the transform is gone and
// skip both lambdas, which would otherwise use a dangling pointer.
Tween Tweens::Move(Transform& t, const Vector3& end, float seconds, bool snapping) {
    Transform* tr = &t;
    auto core = Make<Vector3>([tr] { return tr->Position(); }, [tr](const Vector3& v) { tr->SetPosition(v); }, end,
                              seconds);
    core->SetSnapping(snapping);
    return Start(core).SetTarget(tr);
}

Tween Tweens::LocalMove(Transform& t, const Vector3& end, float seconds, bool snapping) {
    Transform* tr = &t;
    auto core = Make<Vector3>([tr] { return tr->LocalPosition(); },
                              [tr](const Vector3& v) { tr->SetLocalPosition(v); }, end, seconds);
    core->SetSnapping(snapping);
    return Start(core).SetTarget(tr);
}

namespace {

// Shared by Rotate and LocalRotate; `local` picks which rotation is read and written. Start is
// private to Tweens, so this free function receives it as a callable made inside a member.
Tween RotateImpl(Transform* tr, const Vector3& euler, float seconds, RotateMode mode, bool local,
                 const std::function<Tween(std::shared_ptr<TweenCore>)>& start) {
    auto get = [tr, local] { return local ? tr->LocalRotation() : tr->Rotation(); };
    auto set = [tr, local](const Quaternion& q) {
        if (local) tr->SetLocalRotation(q);
        else tr->SetRotation(q);
    };
    switch (mode) {
    case RotateMode::Fast:
        // Blends quaternions with slerp, so a target of 360 degrees is the same as 0 and gives no
        // full turn.
        return start(Make<Quaternion>(get, set, Quat::Euler(euler), seconds));
    case RotateMode::FastBeyond360:
        // Blends the three angles as plain numbers and rebuilds the rotation at each step. From 0
        // to 360 about y, halfway is 180, so the object makes the whole turn that a quaternion
        // blend would lose.
        return start(Make<Vector3>([get] { return Quat::EulerAngles(get()); },
                                   [set](const Vector3& e) { set(Quat::Euler(e)); }, euler, seconds));
    case RotateMode::LocalAxisAdd: {
        // Shared by the setter and the startup hook: the hook fills it when the tween starts, and
        // the setter reads it at each step. A copy captured by value would stay at identity.
        auto origin = std::make_shared<Quaternion>(Quat::Identity());
        // The tweened value is the added angle, starting from zero, not the rotation itself.
        // Multiplying on the right turns about the object's own axes: for (0, 90, 0), halfway in a
        // linear ease gives origin * Euler(0, 45, 0).
        auto core = Make<Vector3>([] { return Vector3(0.f); },
                                  [set, origin](const Vector3& e) { set(*origin * Quat::Euler(e)); }, euler, seconds);
        core->SetOnStartup([get, origin](ValueTween<Vector3>&) { *origin = get(); });
        return start(core);
    }
    }
    return {};
}

} // namespace

Tween Tweens::Rotate(Transform& t, const Vector3& eulerDegrees, float seconds, RotateMode mode) {
    return RotateImpl(&t, eulerDegrees, seconds, mode, false, [](std::shared_ptr<TweenCore> c) { return Start(c); })
        .SetTarget(&t);
}

Tween Tweens::LocalRotate(Transform& t, const Vector3& eulerDegrees, float seconds, RotateMode mode) {
    return RotateImpl(&t, eulerDegrees, seconds, mode, true, [](std::shared_ptr<TweenCore> c) { return Start(c); })
        .SetTarget(&t);
}

Tween Tweens::Scale(Transform& t, const Vector3& end, float seconds) {
    Transform* tr = &t;
    auto core = Make<Vector3>([tr] { return tr->LocalScale(); }, [tr](const Vector3& v) { tr->SetLocalScale(v); },
                              end, seconds);
    return Start(core).SetTarget(tr);
}

namespace {

// Adds a hop to the straight blend. The fraction f runs from 0 to 1 within one arc and 4f(1-f)
// peaks at 1 in its middle. With 2 jumps and k = 0.25, h and f are 0.5, so the lift is the full
// power; at k = 0.5, h is 1, f is 0 and the object is back on the line.
Vector3 JumpShape(const Vector3& s, const Vector3& e, float k, float power, int jumps) {
    Vector3 v = detail::TweenBlend(s, e, k);
    float h = k * static_cast<float>(jumps);
    float f = h - std::floor(h);
    // Eases that overshoot push k outside 0..1, where the fraction would start an extra arc; there
    // the motion stays on the straight line.
    if (k <= 0.f || k >= 1.f) f = 0.f;
    v.y += power * 4.f * f * (1.f - f);
    return v;
}

} // namespace

Tween Tweens::Jump(Transform& t, const Vector3& end, float power, int jumps, float seconds, bool snapping) {
    Transform* tr = &t;
    // Zero jumps would keep the fraction at 0 and turn the hop into a flat slide, so at least one
    // is made.
    int n = jumps < 1 ? 1 : jumps;
    auto core = Make<Vector3>([tr] { return tr->Position(); }, [tr](const Vector3& v) { tr->SetPosition(v); }, end,
                              seconds);
    core->SetShape([power, n](const Vector3& s, const Vector3& e, float k) { return JumpShape(s, e, k, power, n); });
    // Snapping is applied after the shape, so the height of the hop is rounded too, not just the
    // path along the ground.
    core->SetSnapping(snapping);
    return Start(core).SetTarget(tr);
}

Tween Tweens::LocalJump(Transform& t, const Vector3& end, float power, int jumps, float seconds, bool snapping) {
    Transform* tr = &t;
    int n = jumps < 1 ? 1 : jumps;
    auto core = Make<Vector3>([tr] { return tr->LocalPosition(); },
                              [tr](const Vector3& v) { tr->SetLocalPosition(v); }, end, seconds);
    core->SetShape([power, n](const Vector3& s, const Vector3& e, float k) { return JumpShape(s, e, k, power, n); });
    core->SetSnapping(snapping);
    return Start(core).SetTarget(tr);
}

// Lists the offsets a punch visits, swinging to alternate sides and shrinking. With vibrato 10 and
// 0.5 seconds there are 5 points: punch, -0.8 * el, +0.6, -0.4 * el (each times punch), then zero.
// Elasticity 0 turns the odd points into the start itself, so it never swings past.
std::vector<Vector3> Tweens::PunchPath(const Vector3& punch, float seconds, int vibrato, float elasticity) {
    // At least two points, so there is always one swing and a separate closing zero, even for a
    // very short time or a vibrato of 0.
    int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * seconds));
    float el = Mathf::Clamp01(elasticity);
    std::vector<Vector3> path(static_cast<size_t>(n));
    for (int i = 0; i < n - 1; ++i) {
        float left = 1.f - static_cast<float>(i) / static_cast<float>(n);
        if (i == 0) path[0] = punch;
        else if (i & 1) path[static_cast<size_t>(i)] = -punch * left * el;
        else path[static_cast<size_t>(i)] = punch * left;
    }
    path.back() = Vector3(0.f);
    return path;
}

// Lists random offsets, each roughly opposite the one before. With randomness 0 they flip back and
// forth along one line. The direction has length 1 and is multiplied by strength per axis, so no
// axis goes beyond its strength.
std::vector<Vector3> Tweens::ShakePath(const Vector3& strength, float seconds, int vibrato, float randomness,
                                       bool fadeOut) {
    int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * seconds));
    std::vector<Vector3> path(static_cast<size_t>(n));
    // A z of exactly 0 selects the flat version, which turns one angle in the x-y plane; a 3D
    // direction would spend part of its length on z and weaken the shake.
    const bool planar = strength.z == 0.f;
    float angle = Random::Range(0.f, 360.f);
    Vector3 dir = Random::OnUnitSphere();
    for (int i = 0; i < n - 1; ++i) {
        if (planar) {
            if (i > 0) angle = angle - 180.f + Random::Range(-randomness, randomness);
            dir = Vector3(std::cos(angle * Mathf::Deg2Rad), std::sin(angle * Mathf::Deg2Rad), 0.f);
        } else if (i > 0) {
            // The axis is perpendicular to dir, so the random angle is the full deviation from the
            // opposite direction. A random vector nearly parallel to dir gives a cross product
            // near zero, which can't be normalized; up is tried next, then right for when dir
            // itself points along up.
            Vector3 axis = glm::cross(dir, Random::OnUnitSphere());
            if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, Vec3::up);
            if (glm::length(axis) < 1e-4f) axis = Vec3::right;
            dir = Quat::AngleAxis(Random::Range(-randomness, randomness), glm::normalize(axis)) * -dir;
        }
        // With 10 points the sixth (i = 5) has half the strength. The first is at full strength
        // either way.
        float k = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(n) : 1.f;
        path[static_cast<size_t>(i)] = dir * strength * k;
    }
    path.back() = Vector3(0.f);
    return path;
}

// Reads the offset at progress t, with equal time for each segment and the first one leaving from
// zero. With 5 points and t = 0.3, x is 1.5, so the result is halfway from point 0 to point 1. The
// ends and an empty path give zero.
Vector3 Tweens::AlongPath(const std::vector<Vector3>& path, float t) {
    if (path.empty() || t >= 1.f || t <= 0.f) return Vector3(0.f);
    float x = t * static_cast<float>(path.size());
    size_t seg = std::min(path.size() - 1, static_cast<size_t>(x));
    float local = x - static_cast<float>(seg);
    Vector3 from = seg == 0 ? Vector3(0.f) : path[seg - 1];
    return detail::TweenBlend(from, path[seg], local);
}

Tween Tweens::Punch(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                    const Vector3& punch, float seconds, int vibrato, float elasticity) {
    // Reduced motion: the punch keeps its time but stays put.
    const Vector3 amount = Motion::Reduced() ? Vector3(0.f) : punch;
    auto path = std::make_shared<std::vector<Vector3>>(PunchPath(amount, seconds, vibrato, elasticity));
    auto core = Make<Vector3>(std::move(getter), std::move(setter), Vector3(0.f), seconds);
    // The end value is ignored: the offset is added to the start, and from k = 1 the start itself
    // is returned, so the value lands exactly where it began.
    core->SetShape([path](const Vector3& s, const Vector3&, float k) { return k >= 1.f ? s : s + AlongPath(*path, k); });
    Tween t = Start(core);
    // Must follow Start, which sets the default ease. The path already holds the slowing and
    // shrinking, and another ease would space the swings unevenly.
    t.SetEase(Ease::Linear);
    return t;
}

Tween Tweens::PunchScale(Transform& t, const Vector3& punch, float seconds, int vibrato, float elasticity) {
    Transform* tr = &t;
    return Punch([tr] { return tr->LocalScale(); }, [tr](const Vector3& v) { tr->SetLocalScale(v); }, punch, seconds,
                 vibrato, elasticity)
        .SetTarget(tr);
}

Tween Tweens::PunchPosition(Transform& t, const Vector3& punch, float seconds, int vibrato, float elasticity,
                            bool snapping) {
    Transform* tr = &t;
    Tween tw = Punch([tr] { return tr->LocalPosition(); }, [tr](const Vector3& v) { tr->SetLocalPosition(v); },
                     punch, seconds, vibrato, elasticity);
    // Punch takes no snapping argument, so it is set on the core afterwards, which works because
    // the flag is read at each step. The cast relies on Punch making a ValueTween<Vector3>; change
    // both together.
    static_cast<ValueTween<Vector3>&>(*tw.Core()).SetSnapping(snapping);
    return tw.SetTarget(tr);
}

Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, float seconds,
                    const Vector3& strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    // Empty until the startup hook fills it; the hook and the shape hold the same vector.
    auto path = std::make_shared<std::vector<Vector3>>();
    auto core = Make<Vector3>(std::move(getter), std::move(setter), Vector3(0.f), seconds);
    // The path is drawn when the shake starts, so a delayed shake is random at its own start.
    // Reduced motion when it is made: the shake keeps its time but stays put.
    const Vector3 amount = Motion::Reduced() ? Vector3(0.f) : strength;
    core->SetOnStartup([path, amount, seconds, vibrato, randomness, fadeOut](ValueTween<Vector3>&) {
        *path = ShakePath(amount, seconds, vibrato, randomness, fadeOut);
    });
    core->SetShape([path](const Vector3& s, const Vector3&, float k) { return k >= 1.f ? s : s + AlongPath(*path, k); });
    core->SetSnapping(snapping);
    Tween t = Start(core);
    t.SetEase(Ease::Linear);
    return t;
}

// Moves the world position, whereas PunchPosition moves the local one.
Tween Tweens::ShakePosition(Transform& t, float seconds, const Vector3& strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    Transform* tr = &t;
    return Shake([tr] { return tr->Position(); }, [tr](const Vector3& v) { tr->SetPosition(v); }, seconds, strength,
                 vibrato, randomness, snapping, fadeOut)
        .SetTarget(tr);
}

// The blend is not clamped, so an overshooting ease hands the setter values past endAlpha; the
// colour and fill tweens below do the same.
Tween Tweens::Fade(ITweenAlpha& target, float endAlpha, float seconds) {
    ITweenAlpha* a = &target;
    auto core = Make<float>([a] { return a->TweenAlpha(); }, [a](const float& v) { a->SetTweenAlpha(v); }, endAlpha,
                            seconds);
    return Start(core).SetTarget(a);
}

Tween Tweens::ColorTo(ITweenColor& target, const Color& end, float seconds) {
    ITweenColor* c = &target;
    auto core = Make<Color>([c] { return c->TweenColor(); }, [c](const Color& v) { c->SetTweenColor(v); }, end,
                            seconds);
    return Start(core).SetTarget(c);
}

Tween Tweens::FillAmount(ITweenFill& target, float end, float seconds) {
    ITweenFill* f = &target;
    auto core = Make<float>([f] { return f->TweenFillAmount(); }, [f](const float& v) { f->SetTweenFillAmount(v); },
                            end, seconds);
    return Start(core).SetTarget(f);
}

Tween Tweens::Fade(Graphic& target, float endAlpha, float seconds) {
    Graphic* g = &target;
    auto core = Make<float>([g] { return g->Alpha(); }, [g](const float& v) { g->SetAlpha(v); }, endAlpha, seconds);
    return Start(core).SetTarget(g);
}

Tween Tweens::Fade(CanvasGroup& target, float endAlpha, float seconds) {
    CanvasGroup* g = &target;
    auto core = Make<float>([g] { return g->Alpha(); }, [g](const float& v) { g->SetAlpha(v); }, endAlpha, seconds);
    return Start(core).SetTarget(g);
}

Tween Tweens::ColorTo(Graphic& target, const Color& end, float seconds) {
    Graphic* g = &target;
    auto core = Make<Color>([g] { return g->GetColor(); }, [g](const Color& v) { g->SetColor(v); }, end, seconds);
    return Start(core).SetTarget(g);
}

Tween Tweens::FillAmount(Image& target, float end, float seconds) {
    Image* img = &target;
    auto core = Make<float>([img] { return img->FillAmount(); }, [img](const float& v) { img->SetFillAmount(v); },
                            end, seconds);
    return Start(core).SetTarget(img);
}

namespace {
// Anchored positions as 3D values (z untouched) so shakes and punches share the Vector3 paths.
std::function<Vector3()> AnchorGetter(RectTransform* rt) {
    return [rt] { return Vector3(rt->AnchoredPosition(), 0.f); };
}
std::function<void(const Vector3&)> AnchorSetter(RectTransform* rt) {
    return [rt](const Vector3& v) { rt->SetAnchoredPosition(Vector2(v.x, v.y)); };
}
} // namespace

Tween Tweens::AnchorPos(RectTransform& t, const Vector2& end, float seconds, bool snapping) {
    RectTransform* rt = &t;
    auto core = Make<Vector2>([rt] { return rt->AnchoredPosition(); },
                              [rt](const Vector2& v) { rt->SetAnchoredPosition(v); }, end, seconds);
    core->SetSnapping(snapping);
    // Passed as a Transform pointer, the same type Move and the other transform tweens use for
    // their target.
    return Start(core).SetTarget(static_cast<Transform*>(rt));
}

Tween Tweens::ShakeAnchorPos(RectTransform& t, float seconds, const Vector2& strength, int vibrato, float randomness,
                             bool snapping, bool fadeOut) {
    RectTransform* rt = &t;
    // The added z of 0 makes ShakePath take its flat branch, so the whole strength goes into x and
    // y. The setter then drops z.
    return Shake(AnchorGetter(rt), AnchorSetter(rt), seconds, Vector3(strength, 0.f), vibrato, randomness, snapping,
                 fadeOut)
        .SetTarget(static_cast<Transform*>(rt));
}

Tween Tweens::PunchAnchorPos(RectTransform& t, const Vector2& punch, float seconds, int vibrato, float elasticity,
                             bool snapping) {
    RectTransform* rt = &t;
    Tween tw = Punch(AnchorGetter(rt), AnchorSetter(rt), Vector3(punch, 0.f), seconds, vibrato, elasticity);
    static_cast<ValueTween<Vector3>&>(*tw.Core()).SetSnapping(snapping);
    return tw.SetTarget(static_cast<Transform*>(rt));
}

} // namespace engine
