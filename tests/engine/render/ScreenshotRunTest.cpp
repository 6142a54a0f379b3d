// `trolleon --headless --render --screenshot FILE --at-frame N`: the run
// draws only the frame it keeps, writes it and stops there.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Time.h"
#include "engine/platform/Engine.h"
#include "tests/engine/render/RenderTestFixture.h"

using namespace engine;
using testing_support::RenderTest;

namespace {

class ScreenshotRun : public RenderTest {
protected:
    struct Outcome {
        bool ok;
        int64_t lastFrame;
        int drawn;
        bool file;
    };
    Outcome Run(int64_t atFrame, int64_t frames) {
        ResetAll(); // a fresh run starts at frame 0
        EngineOptions o;
        o.headless = true;
        o.render = true;
        o.hasSeed = true;
        o.frames = frames;
        o.dataDir = DataDir().string();
        o.resourcesDir = TROLLEON_TEST_FIXTURES "/resources";
        o.screenshotPath = (DataDir() / "shot.png").string();
        o.screenshotFrame = atFrame;
        std::filesystem::remove(o.screenshotPath);
        EXPECT_TRUE(Engine::Init(o));
        int drawn = 0;
        int overlay = RenderSystem::AddOverlay(0, [&] { ++drawn; });
        Engine::Run();
        RenderSystem::RemoveOverlay(overlay);
        int64_t last = Time::FrameCount();
        Engine::Shutdown();
        return {Engine::ScreenshotOk(), last, drawn, std::filesystem::exists(o.screenshotPath)};
    }
    void TearDown() override {
        RenderTest::TearDown();
        // Later tests draw into the shared test window again.
        if (!Window::IsOpen()) Window::Open(160, 160, true, "render tests");
    }
};

TEST_F(ScreenshotRun, DrawsOnlyTheKeptFrameAndStopsThere) {
    struct Case {
        int64_t atFrame, frames;
        bool ok;
        int64_t lastFrame;
    } cases[] = {
        {30, -1, true, 30},  // the frame asked for ends the run
        {-1, 12, true, 12},  // without --at-frame: the last frame
        {40, 10, false, 10}, // the run stops first: its last frame, reported as a failure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.atFrame << " frames " << c.frames);
        logged.clear();
        Outcome r = Run(c.atFrame, c.frames);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_TRUE(r.file);
        EXPECT_EQ(r.lastFrame, c.lastFrame);
        // The frames before are simulated but never drawn; a run that stops
        // early still draws its last frame.
        EXPECT_EQ(r.drawn, 1);
        EXPECT_EQ(LoggedContains("the run ended at frame 10"), !c.ok);
    }
}

} // namespace

TEST(FrameRateCap, HeadlessFramesStepAtLeastTheCappedFrameTime) {
    EngineOptions o;
    o.headless = true;
    o.render = false;
    o.hasSeed = true;
    o.resourcesDir = TROLLEON_TEST_FIXTURES "/resources";
    ASSERT_TRUE(Engine::Init(o));
    Engine::Step();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.f / 60.f);
    Engine::SetTargetFrameRate(30);
    Engine::Step();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.f / 30.f);
    Engine::SetTargetFrameRate(0);
    Engine::Step();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.f / 60.f);
    Engine::SetTargetFrameRate(30);
    Engine::Shutdown(); // a new run starts without a cap
    EXPECT_EQ(Engine::TargetFrameRate(), 0);
}
