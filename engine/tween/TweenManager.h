#pragma once
// Runs every tween once per frame (driven by the tween subsystem after the
// routines) and finds tweens by target or id. Tweens made or restarted during
// a frame take their first step in the next one. A tween whose target object
// has been destroyed is killed before it would touch it. An exception from a
// tween's callback is logged and kills that tween only.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenManager {
public:
    static void Add(std::shared_ptr<TweenCore> tween);
    // Takes a tween out of the frame updates (it was nested in a sequence).
    static void Detach(TweenCore* tween);
    static void Update(float scaledDt, float unscaledDt);

    // By target (the object passed to SetTarget, or the Transform of a
    // shortcut tween). Each returns how many tweens it touched.
    template <class T>
        requires(!std::is_same_v<std::remove_cv_t<T>, char>)
    static int Kill(const T* target, bool complete = false) {
        return KillKey(detail::TweenKey(target), complete);
    }
    template <class T>
        requires(!std::is_same_v<std::remove_cv_t<T>, char>)
    static int Complete(const T* target) { return ForKey(detail::TweenKey(target), Op::Complete); }
    template <class T>
        requires(!std::is_same_v<std::remove_cv_t<T>, char>)
    static int Pause(const T* target) { return ForKey(detail::TweenKey(target), Op::Pause); }
    template <class T>
        requires(!std::is_same_v<std::remove_cv_t<T>, char>)
    static int Play(const T* target) { return ForKey(detail::TweenKey(target), Op::Play); }
    template <class T>
        requires(!std::is_same_v<std::remove_cv_t<T>, char>)
    static int Restart(const T* target) { return ForKey(detail::TweenKey(target), Op::Restart); }
    template <class T> static bool IsTweening(const T* target) { return CountKey(detail::TweenKey(target), true) > 0; }
    // By id (SetId).
    static int Kill(const std::string& id, bool complete = false);
    static int Complete(const std::string& id);
    static int Pause(const std::string& id);
    static int Play(const std::string& id);
    static int Restart(const std::string& id);
    static int KillAll(bool complete = false);

    // Live tweens at the top level (nested ones count with their sequence).
    static int ActiveCount();
    static int PlayingCount();

    // Ease of new tweens that do not set one (out-quadratic unless changed).
    static Ease DefaultEase() { return _defaultEase; }
    static void SetDefaultEase(Ease ease) { _defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }
    static bool DefaultAutoKill() { return _defaultAutoKill; }
    static void SetDefaultAutoKill(bool v) { _defaultAutoKill = v; }

    // Drops every tween without callbacks (shutdown, between tests).
    static void Clear();

private:
    enum class Op { Complete, Pause, Play, Restart };
    static int KillKey(const void* key, bool complete);
    static int ForKey(const void* key, Op op);
    static int CountKey(const void* key, bool playingOnly);
    static int ForId(const std::string& id, Op op);
    static void Run(Tween t, Op op);
    static void Compact();

    static inline std::vector<std::shared_ptr<TweenCore>> _tweens;
    static inline int _updating = 0;
    static inline Ease _defaultEase = Ease::OutQuad;
    static inline bool _defaultAutoKill = true;
};

} // namespace engine
