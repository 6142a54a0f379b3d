#pragma once
// A tween made of tweens and callbacks laid out on one timeline. Append puts a
// tween after everything so far, Join starts it with the previously added
// one, Insert at a given time; intervals and callbacks likewise. A nested
// tween's delay shifts its place on the timeline. The sequence's own ease,
// loops and delay apply to the timeline as a whole (its ease is linear unless
// set). Callbacks fire in time order, including several passed in one frame.
// A sequence is laid out before it first runs; changing it later throws.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;
    // A new, empty sequence, scheduled like any tween.
    static Sequence Create();

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

private:
    explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}
};

} // namespace engine
