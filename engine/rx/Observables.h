#pragma once
// Streams made from the frame clock.
#include <cstdint>

#include "engine/rx/Observable.h"

namespace engine {

class Observables {
public:
    // The frame number, once every frame (after the routines), never ending.
    static Observable<int64_t> EveryUpdate();
    // Once every frame while `component` is active and enabled; ends when it is destroyed.
    static Observable<Unit> UpdateAsObservable(const Component& component);
    // One value after `seconds` (game time unless `unscaled`), then the end.
    static Observable<Unit> Timer(double seconds, bool unscaled = false);
    // A value each `seconds`, never ending.
    static Observable<int64_t> Interval(double seconds, bool unscaled = false);
};

} // namespace engine
