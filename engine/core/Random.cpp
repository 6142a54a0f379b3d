/*
 * All draws step one shared state through NextUInt; Value scales its low bits to a float, and the
 * ranges, shapes and rotations build on that. A seeded sequence therefore repeats only if the same
 * calls are made in the same order.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

// Seed 0 gives s0 = 0 but s1 = 1, so the state is never all zero, from which xorshift could not
// escape.
void Random::InitState(int seed) {
    uint32_t s = static_cast<uint32_t>(seed);
    _state.s0 = s;
    _state.s1 = _state.s0 * 1812433253u + 1u;
    _state.s2 = _state.s1 * 1812433253u + 1u;
    _state.s3 = _state.s2 * 1812433253u + 1u;
}

uint32_t Random::NextUInt() {
    uint32_t t = _state.s0 ^ (_state.s0 << 11);
    _state.s0 = _state.s1;
    _state.s1 = _state.s2;
    _state.s2 = _state.s3;
    _state.s3 = _state.s3 ^ (_state.s3 >> 19) ^ t ^ (t >> 8);
    return _state.s3;
}

float Random::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.f; }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

// Reversed bounds count downwards: Range(5, 2) has span 3 and yields 5, 4 or 3. The 64-bit
// difference avoids signed overflow for distant bounds. Equal bounds consume no draw.
int Random::Range(int min, int max) {
    if (min == max) return min;
    if (min < max) {
        uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
    }
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
    return static_cast<int>(min - static_cast<int64_t>(NextUInt() % span));
}

Vector3 Random::OnUnitSphere() {
    float z = Range(-1.f, 1.f);
    float a = Range(0.f, 2.f * Mathf::PI);
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Volume grows with the cube of the radius, so the cube root keeps points from crowding the
// centre.
Vector3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

Vector2 Random::InsideUnitCircle() {
    float a = Range(0.f, 2.f * Mathf::PI);
    float r = std::sqrt(Value());
    return {r * std::cos(a), r * std::sin(a)};
}

Quaternion Random::RotationUniform() {
    float u1 = Value(), u2 = Value() * 2.f * Mathf::PI, u3 = Value() * 2.f * Mathf::PI;
    float a = std::sqrt(1.f - u1), b = std::sqrt(u1);
    return glm::normalize(Quaternion(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}

} // namespace engine
