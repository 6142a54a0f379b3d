#pragma once
// The shared random generator (xorshift128). Its state can be saved and
// restored so a seeded draw does not disturb the others.
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class Random {
public:
    struct State {
        uint32_t s0, s1, s2, s3;
        bool operator==(const State&) const = default;
    };

    static void InitState(int seed);
    static State GetState() { return _state; }
    static void SetState(const State& s) { _state = s; }

    // Uniform in [0, 1], both ends included.
    static float Value();
    // Floats: [min, max] inclusive. Integers: [min, max) (max excluded;
    // min when they are equal).
    static float Range(float min, float max);
    static int Range(int min, int max);
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Vector2 InsideUnitCircle();
    static Quaternion RotationUniform();
    static uint32_t NextUInt();

private:
    static inline State _state{123456789u, 362436069u, 521288629u, 88675123u};
};

} // namespace engine
