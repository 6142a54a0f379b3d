/*
 * Prepares the screen and event system around each UI test and offers helpers that build rects and
 * feed the pointer. MakeCanvas goes through MakeRect for a root, and its result serves as the
 * parent for further MakeRect calls. The pointer helpers inject an event and then run a frame, so
 * the engine handles one event at a time.
 */
#pragma once
// A screen of a chosen size, a root canvas and helpers to build UI elements
// and to press the primary pointer through the real input path.
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/EngineTestFixture.h"

namespace testing_support {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // At 360 x 640 the canvas scale is 1, so canvas units equal pixels unless a test changes
        // the screen.
        engine::Screen::SetSize(360, 640);
        engine::EventSystem::Reset();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Screen::SetSize(405, 720);
        engine::EventSystem::Reset();
    }

    engine::RectTransform& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::RectTransform& rt = MakeRect(name, nullptr);
        auto* c = rt.GetGameObject().AddComponent<engine::Canvas>();
        c->SetSortingOrder(sortingOrder);
        // Laid out at once, so the caller can read size and scale without running a frame.
        c->UpdateLayout();
        return rt;
    }
    static engine::RectTransform& MakeRect(const std::string& name, engine::Transform* parent,
                                           engine::Vector2 anchorMin = engine::Vector2(0.5f),
                                           engine::Vector2 anchorMax = engine::Vector2(0.5f),
                                           engine::Vector2 position = engine::Vector2(0.f),
                                           engine::Vector2 size = engine::Vector2(100.f),
                                           engine::Vector2 pivot = engine::Vector2(0.5f)) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // The new transform replaces the one the object was created with, so keep the returned
        // reference; the cast holds because RectTransform is the type asked for.
        auto& rt = static_cast<engine::RectTransform&>(go->ReplaceTransform(engine::RectTransform::StaticType()));
        // Without a parent the rect stays a root.
        if (parent) rt.SetParent(parent, false);
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }
    // A press and release at one point, one frame each.
    void Tap(engine::Vector2 p) {
        engine::Input::InjectPointerDown(p);
        Frame();
        engine::Input::InjectPointerUp(p);
        Frame();
    }
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps) {
        engine::Input::InjectPointerDown(from);
        Frame();
        // The last move lands on the end point: 4 steps from 0 to 100 give 25, 50, 75 and 100.
        // With zero steps there is no move, only the press and a release at the end point.
        for (int i = 1; i <= steps; ++i) {
            engine::Input::InjectPointerMove(from + (to - from) * (float(i) / float(steps)));
            Frame();
        }
        engine::Input::InjectPointerUp(to);
        Frame();
    }
};

} // namespace testing_support
