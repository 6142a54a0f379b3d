#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestFixture.h"

using namespace engine;
using testing_support::RenderTest;

class SceneRender : public RenderTest {};

// A red box on a grey floor, lit from the upper left front; its shadow falls
// on the floor toward +x and +z.
TEST_F(SceneRender, LitBoxCastsShadowOnPlane) {
    Shape("Floor", Primitives::Plane({20.f, 20.f}), Lit({0.8f, 0.8f, 0.8f, 1.f}), {0, 0, 0});
    Shape("Box", Primitives::Box(), Lit({0.9f, 0.2f, 0.2f, 1.f}), {0, 0.5f, 0});
    Sun({50.f, 30.f, 0.f});
    Camera* cam = MakeCamera({0, 4, -6}, {0, 0.5f, 0}, 160, 120, {0.2f, 0.3f, 0.5f, 1.f});
    Picture p = Draw(*cam);
    Keep(p, "lit_box_shadow");
    ASSERT_EQ(p.rgba.size(), 160u * 120u * 4u);
}

TEST_F(SceneRender, Orientation) {
    Shape("Floor", Primitives::Plane({20.f, 20.f}), Lit({0.8f, 0.8f, 0.8f, 1.f}), {0, 0, 0});
    Shape("Right", Primitives::RoundedBox({1,1,1}, 0.2f), Lit({0.2f, 0.8f, 0.2f, 1.f}), {2, 0.5f, 0});
    Shape("Up", Primitives::Sphere(), Lit({0.2f, 0.3f, 0.9f, 1.f}), {0, 2.5f, 0});
    Shape("Far", Primitives::Cylinder(), Lit({0.9f, 0.9f, 0.2f, 1.f}), {0, 0.5f, 4});
    Shape("Cone", Primitives::Cone(), Lit({0.9f, 0.5f, 0.1f, 1.f}), {-2, 0.5f, 0});
    Shape("Torus", Primitives::Torus(), Lit({0.8f, 0.2f, 0.8f, 1.f}), {-2, 2.f, 2});
    Shape("Capsule", Primitives::Capsule(0.3f, 1.5f), Lit({0.2f, 0.8f, 0.8f, 1.f}), {2, 0.75f, 3});
    Sun({50.f, 30.f, 0.f});
    Camera* cam = MakeCamera({0, 4, -7}, {0, 0.8f, 0}, 480, 360, {0.2f, 0.3f, 0.5f, 1.f});
    Picture p = Draw(*cam);
    Keep(p, "orientation");
}
