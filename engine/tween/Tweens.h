#pragma once
// Making tweens. Every tween starts playing at once (Pause() it to hold it),
// uses the default ease (TweenManager::DefaultEase) unless noted, and is tied
// to the object it animates, so it dies with it.
#include <functional>

#include "engine/tween/ITweenAlpha.h"
#include "engine/tween/ITweenColor.h"
#include "engine/tween/ITweenFill.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Transform;
class RectTransform;
class Graphic;
class CanvasGroup;
class Image;

enum class RotateMode {
    Fast,          // the shortest way to the rotation
    FastBeyond360, // Euler angles blended as numbers: 360 is a full turn
    LocalAxisAdd,  // the angles are added about the object's own axes (relative)
};

class Tweens {
public:
    // Any value through a getter and a setter (float, vectors, Color, Quaternion).
    template <class T>
    static Tween To(std::function<T()> getter, std::function<void(const T&)> setter, const T& end, float seconds) {
        auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, seconds);
        return Start(core);
    }
    // A number from `from` to `to` handed to `onValue` each step.
    static Tween Value(float from, float to, float seconds, std::function<void(float)> onValue);
    // Calls `fn` after `seconds` of game time.
    static Tween DelayedCall(float seconds, std::function<void()> fn);

    static Tween Move(Transform& t, const Vector3& end, float seconds, bool snapping = false);
    static Tween LocalMove(Transform& t, const Vector3& end, float seconds, bool snapping = false);
    static Tween Rotate(Transform& t, const Vector3& eulerDegrees, float seconds, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& t, const Vector3& eulerDegrees, float seconds,
                             RotateMode mode = RotateMode::Fast);
    static Tween Scale(Transform& t, const Vector3& end, float seconds);
    static Tween Scale(Transform& t, float end, float seconds) { return Scale(t, Vector3(end), seconds); }

    // Hops to `end`: `jumps` arcs, each `power` high above the straight line.
    static Tween Jump(Transform& t, const Vector3& end, float power, int jumps, float seconds, bool snapping = false);
    static Tween LocalJump(Transform& t, const Vector3& end, float power, int jumps, float seconds,
                           bool snapping = false);

    // Springs out by `punch` and back, vibrating `vibrato` times a second and
    // ending exactly where it began; `elasticity` 0..1 is how far it swings
    // past the start on the way back (0: never). Linear ease by default.
    // Punches and shakes made while motion is reduced (Motion) keep their
    // time and move nothing.
    static Tween PunchScale(Transform& t, const Vector3& punch, float seconds, int vibrato = 10,
                            float elasticity = 1.f);
    static Tween PunchPosition(Transform& t, const Vector3& punch, float seconds, int vibrato = 10,
                               float elasticity = 1.f, bool snapping = false);
    static Tween Punch(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                       const Vector3& punch, float seconds, int vibrato = 10, float elasticity = 1.f);

    // Random jolts around the start, `vibrato` a second, each turning from the
    // last by up to `randomness` degrees, within `strength` per axis (a
    // strength without z shakes in the x-y plane, as UI positions do); shrinks
    // to nothing when fading out and ends exactly at the start. Linear ease.
    static Tween ShakePosition(Transform& t, float seconds, const Vector3& strength, int vibrato = 10,
                               float randomness = 90.f, bool snapping = false, bool fadeOut = true);
    static Tween Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, float seconds,
                       const Vector3& strength, int vibrato = 10, float randomness = 90.f, bool snapping = false,
                       bool fadeOut = true);

    static Tween Fade(ITweenAlpha& target, float endAlpha, float seconds);
    static Tween ColorTo(ITweenColor& target, const Color& end, float seconds);
    static Tween FillAmount(ITweenFill& target, float end, float seconds);

    // UI: opacity and colour of a graphic (image, text), a canvas group's
    // opacity, an image's fill amount, and the anchored position of a UI
    // rectangle (its move, shake and punch, in the canvas's units).
    static Tween Fade(Graphic& target, float endAlpha, float seconds);
    static Tween Fade(CanvasGroup& target, float endAlpha, float seconds);
    static Tween ColorTo(Graphic& target, const Color& end, float seconds);
    static Tween FillAmount(Image& target, float end, float seconds);
    static Tween AnchorPos(RectTransform& t, const Vector2& end, float seconds, bool snapping = false);
    static Tween ShakeAnchorPos(RectTransform& t, float seconds, const Vector2& strength, int vibrato = 10,
                                float randomness = 90.f, bool snapping = false, bool fadeOut = true);
    static Tween PunchAnchorPos(RectTransform& t, const Vector2& punch, float seconds, int vibrato = 10,
                                float elasticity = 1.f, bool snapping = false);

    static Sequence NewSequence() { return Sequence::Create(); }

private:
    template <class C>
    static Tween Start(const std::shared_ptr<C>& core) {
        core->ease = TweenManager::DefaultEase();
        TweenManager::Add(core);
        return Tween(core);
    }
    static std::vector<Vector3> PunchPath(const Vector3& punch, float seconds, int vibrato, float elasticity);
    static std::vector<Vector3> ShakePath(const Vector3& strength, float seconds, int vibrato, float randomness,
                                          bool fadeOut);
    static Vector3 AlongPath(const std::vector<Vector3>& path, float t);
    friend class TweensTestAccess;
};

} // namespace engine
