#pragma once
// Frame time. The loop advances it once per frame; deltaTime is the frame's
// duration times timeScale, and fixed steps are 0.02 s of game time.
namespace engine {

class Time {
public:
    static float DeltaTime() { return _deltaTime; }
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    // Game time since start (scaled), and real time since start.
    static double TimeSinceStart() { return _time; }
    static double UnscaledTime() { return _unscaledTime; }
    static double RealtimeSinceStartup() { return _unscaledTime; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float s) { _timeScale = s < 0.f ? 0.f : s; }
    static int FrameCount() { return _frameCount; }
    static float FixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt) { _fixedDeltaTime = dt; }
    static bool InFixedStep() { return _inFixedStep; }

    // Called by the frame loop (and tests): starts a new frame that lasted
    // `unscaledSeconds` of real time.
    static void BeginFrame(float unscaledSeconds);
    static void SetInFixedStep(bool v) { _inFixedStep = v; }
    static void Reset();

private:
    static inline float _deltaTime = 0.f;
    static inline float _unscaledDeltaTime = 0.f;
    static inline double _time = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline float _timeScale = 1.f;
    static inline int _frameCount = 0;
    static inline float _fixedDeltaTime = 0.02f;
    static inline bool _inFixedStep = false;
};

} // namespace engine
