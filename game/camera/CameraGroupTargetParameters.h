#pragma once
// How much one member of a followed group pulls the cameras (weight) and how
// much room it needs in the picture (radius, world units).
namespace game {

struct CameraGroupTargetParameters {
    float Weight = 1.f;
    float Radius = 1.f;

    CameraGroupTargetParameters() = default;
    CameraGroupTargetParameters(float weight, float radius) : Weight(weight), Radius(radius) {}
};

} // namespace game
