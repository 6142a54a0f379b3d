/*
 * Checks the camera's conversions between world, viewport and screen points, its picking rays, and
 * which camera counts as the main one. Nothing is drawn: the tests set a pose and a projection and
 * compare points. Viewport x and y run from 0 to 1 across the camera's part of the target, and z
 * is the depth in front of the camera in world units. Most cameras render to a texture of known
 * size, so pixel results do not depend on the screen.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "tests/engine/EngineTestFixture.h"

using namespace engine;

class CameraMath : public testing_support::EngineTest {
protected:
    // The default target of 400 by 200 pixels gives an aspect of 2, which the framing tests rely
    // on.
    Camera* Make(const Vector3& pos, const Vector3& euler, bool ortho, int w = 400, int h = 200) {
        GameObject* go = GameObject::Create("Cam");
        go->GetTransform().SetPosition(pos);
        go->GetTransform().SetEulerAngles(euler);
        auto* c = go->AddComponent<Camera>();
        c->SetOrthographic(ortho);
        c->SetTargetTexture(std::make_shared<RenderTexture>(w, h));
        return c;
    }
};

TEST_F(CameraMath, WorldViewportWorldRoundTrip) {
    struct Case {
        Vector3 pos, euler;
        bool ortho;
        float fov;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false, 60.f},
        {{3, 5, -10}, {20, -35, 0}, false, 40.f},
        {{-2, 1, 4}, {-10, 170, 15}, false, 90.f},
        {{0, 10, 0}, {90, 0, 0}, true, 60.f},
        {{1, 2, 3}, {30, 45, 10}, true, 60.f},
    };
    // The last point lies outside the 0 to 1 range, so the conversions must extend past the edges
    // and not clamp.
    const Vector3 viewports[] = {{0.5f, 0.5f, 5.f}, {0.f, 0.f, 1.f}, {1.f, 1.f, 20.f}, {0.25f, 0.8f, 0.5f}, {1.3f, -0.2f, 3.f}};
    for (const Case& c : cases) {
        Camera* cam = Make(c.pos, c.euler, c.ortho);
        // Both settings are applied to every camera, whichever projection it uses.
        cam->SetFieldOfView(c.fov);
        cam->SetOrthographicSize(3.f);
        for (const Vector3& v : viewports) {
            Vector3 w = cam->ViewportToWorldPoint(v);
            Vector3 back = cam->WorldToViewportPoint(w);
            EXPECT_NEAR(back.x, v.x, 1e-4f);
            EXPECT_NEAR(back.y, v.y, 1e-4f);
            EXPECT_NEAR(back.z, v.z, 1e-3f);
            // Screen points are the same through the camera's pixels.
            Vector3 s = cam->WorldToScreenPoint(w);
            // Screen x is the viewport x times the 400 pixels of the target. The screen point
            // keeps its depth in z, without which it could not be turned back into a single world
            // point.
            EXPECT_NEAR(s.x, v.x * 400.f, 0.05f);
            EXPECT_NEAR(glm::length(cam->ScreenToWorldPoint(s) - w), 0.f, 2e-3f);
        }
    }
}

TEST_F(CameraMath, AxesLandWhereTheyShouldOnScreen) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0}, false);
    Vector3 ahead = cam->WorldToViewportPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10.f, 1e-5f);
    EXPECT_GT(cam->WorldToViewportPoint({1, 0, 10}).x, 0.5f);  // +x is to the right
    EXPECT_GT(cam->WorldToViewportPoint({0, 1, 10}).y, 0.5f);  // +y is up
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -3}).z, 0.f);   // behind: negative depth
    // A camera turned 90 degrees about y looks along +x: +z is now on its left.
    Camera* side = Make({0, 0, 0}, {0, 90, 0}, false);
    EXPECT_NEAR(side->WorldToViewportPoint({10, 0, 0}).x, 0.5f, 1e-5f);
    EXPECT_LT(side->WorldToViewportPoint({10, 0, 2}).x, 0.5f);
}

TEST_F(CameraMath, PerspectiveFramingFollowsFieldOfViewAndAspect) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0}, false, 400, 200);
    cam->SetFieldOfView(90.f);
    // The top edge at depth d is d * tan(45°) = d up; the right edge aspect times that.
    Vector3 topRight = cam->ViewportToWorldPoint({1.f, 1.f, 4.f});
    EXPECT_NEAR(topRight.y, 4.f, 1e-4f);
    EXPECT_NEAR(topRight.x, 8.f, 1e-4f);
    cam->SetOrthographic(true);
    // The orthographic size is half the visible height: 2 up and, with aspect 2, 4 to the right at
    // any depth.
    cam->SetOrthographicSize(2.f);
    topRight = cam->ViewportToWorldPoint({1.f, 1.f, 4.f});
    EXPECT_NEAR(topRight.y, 2.f, 1e-4f);
    EXPECT_NEAR(topRight.x, 4.f, 1e-4f);
    EXPECT_NEAR(cam->ViewportToWorldPoint({1.f, 1.f, 40.f}).y, 2.f, 1e-4f); // no perspective
}

TEST_F(CameraMath, ViewportRectMapsScreenPixelsIntoTheCamerasPart) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0}, false, 400, 200);
    cam->SetViewportRect({0.5f, 0.f, 0.5f, 1.f}); // right half
    // The right half of the target is 200 by 200 pixels, so the aspect is 1. Its middle is at x =
    // 200 + 100 = 300 and y = 100 in pixels of the whole target.
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.f);
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(centre.x, 300.f, 1e-3f);
    EXPECT_NEAR(centre.y, 100.f, 1e-3f);
}

TEST_F(CameraMath, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
    for (bool ortho : {false, true}) {
        Camera* cam = Make({1, 2, -5}, {15, 20, 0}, ortho);
        Vector3 target = cam->ViewportToWorldPoint({0.3f, 0.7f, 12.f});
        Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(target));
        EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
        EXPECT_NEAR(cam->WorldToViewportPoint(ray.origin).z, cam->NearClipPlane(), 1e-4f);
        // The direction has length 1, so this projection is the distance along the ray to the
        // point nearest the target. If that point coincides with the target, the ray passes
        // through it.
        float t = glm::dot(target - ray.origin, ray.direction);
        EXPECT_NEAR(glm::length(ray.GetPoint(t) - target), 0.f, 1e-3f);
    }
}

TEST_F(CameraMath, MainCameraIsTheEnabledOneTaggedMainCamera) {
    Camera* other = Make({0, 0, 0}, {0, 0, 0}, false);
    // An enabled camera without the tag does not count, so the result is null and not some other
    // camera.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* main = Make({0, 0, 0}, {0, 0, 0}, false);
    main->GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    main->SetEnabled(true);
    // The component is enabled again first, so this shows that an inactive object alone is enough
    // to rule the camera out.
    main->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The inactive camera is missing from the list as well, which leaves only the untagged one.
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
    EXPECT_EQ(Camera::AllCameras()[0], other);
}

TEST_F(CameraMath, ScreenCameraUsesTheScreenSize) {
    GameObject* go = GameObject::Create("Cam");
    auto* c = go->AddComponent<Camera>();
    // The screen size is shared static state, so it is saved here and put back at the end. The
    // checks between use EXPECT, which lets a failing test still reach the restore.
    const int w = Screen::Width(), h = Screen::Height();
    Screen::SetSize(360, 640);
    // The camera has no target texture and was created before the size changed, so it must read
    // the current screen size when asked.
    EXPECT_EQ(c->TargetWidth(), 360);
    EXPECT_NEAR(c->Aspect(), 360.f / 640.f, 1e-6f);
    Screen::SetSize(w, h);
}
