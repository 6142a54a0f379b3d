#pragma once
// Camera-facing particles drawn in one instanced call per system: bursts and
// continuous emission, lifetime, speed, size and colour over the particle's
// life, gravity, local or world simulation. The shine on a product, hits,
// explosions, a coin vanishing and a purchase are all made of these.
//   {"type": "ParticleSystem", "duration": 0.5, "looping": false, "rateOverTime": 0,
//    "bursts": [{"time": 0, "count": 30}], "startLifetime": [0.4, 0.8],
//    "startSpeed": [3, 6], "startSize": [0.1, 0.25], "startColor": "#FFD040",
//    "colorOverLifetime": ["#FFFFFFFF", "#FFFFFF00"], "sizeOverLifetime": [1, 0.2],
//    "gravity": 1, "shape": "Sphere", "shapeRadius": 0.2, "simulationSpace": "World",
//    "material": {"asset": "Materials/ParticleAdditive"}, "stopAction": "Destroy"}
// "startColorMax", when given, makes each particle's start colour a random
// mix between startColor and it.
// Particle randomness uses the system's own generator: effects never change
// the game's shared random sequence.
#include <random>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Box };
enum class SimulationSpace { Local, World };
// What happens to the system's object once it stopped and its last particle
// died: one-shot effects spawned from templates clean up after themselves.
enum class ParticleStopAction { None, Disable, Destroy };

template <> struct EnumNames<ParticleShape> {
    static std::optional<ParticleShape> Parse(const std::string& s);
};
template <> struct EnumNames<SimulationSpace> {
    static std::optional<SimulationSpace> Parse(const std::string& s);
};
template <> struct EnumNames<ParticleStopAction> {
    static std::optional<ParticleStopAction> Parse(const std::string& s);
};

struct ParticleBurst {
    float time = 0.f;
    int count = 10;
    static void Reflect(Reflector& r);
};

class ParticleSystem final : public Renderer {
    ENGINE_TYPE(ParticleSystem)

public:
    static void Reflect(Reflector& r);
    ParticleSystem();
    ~ParticleSystem() override;

    // Advances every playing system (called once per frame by the render module).
    // A looping system that no camera drew last frame only banks the time; it
    // catches up when a camera next collects it (see CatchUp).
    static void AdvanceAll(float dt, float unscaledDt);

    void Play();
    // Stops emitting; with clear the live particles go too.
    void Stop(bool clear = false);
    void Clear();
    // Play or Stop this system and every one below it (an effect made of
    // several systems, such as the explosion's fire, smoke and debris).
    void PlayWithChildren();
    void StopWithChildren(bool clear = false);
    // Spawns `count` particles now, playing or not.
    void Emit(int count);
    // Moves the simulation forward by `seconds` (also used by AdvanceAll).
    void Simulate(float seconds);

    bool IsPlaying() const { return _playing; }
    // Playing or still showing particles.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    float Time() const { return _time; }
    // Time banked while out of every camera's view, not yet simulated.
    float PendingTime() const { return _pending; }
    // Brings a system that was skipped while out of view up to now: at most
    // one particle lifetime is replayed, so it looks as if it had run all along.
    void CatchUp();

    float Duration() const { return _duration; }
    void SetDuration(float d) { _duration = d; }
    bool Looping() const { return _looping; }
    void SetLooping(bool v) { _looping = v; }
    float RateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float r) { _rateOverTime = r; }
    void SetBursts(std::vector<ParticleBurst> b) { _bursts = std::move(b); }
    void SetStartLifetime(float lo, float hi) { _startLifetime = {lo, hi}; }
    void SetStartSpeed(float lo, float hi) { _startSpeed = {lo, hi}; }
    void SetStartSize(float lo, float hi) { _startSize = {lo, hi}; }
    void SetStartColor(const Color& c) {
        _startColor = c;
        _startColorMax = NO_COLOR;
    }
    // Each particle starts with a random mix of the two colours.
    void SetStartColor(const Color& a, const Color& b) {
        _startColor = a;
        _startColorMax = b;
    }
    ParticleStopAction StopAction() const { return _stopAction; }
    void SetStopAction(ParticleStopAction a) { _stopAction = a; }
    void SetColorOverLifetime(std::vector<Color> keys) { _colorOverLifetime = std::move(keys); }
    void SetSizeOverLifetime(std::vector<float> keys) { _sizeOverLifetime = std::move(keys); }
    void SetGravity(float g) { _gravity = g; }
    void SetShape(ParticleShape s, float radius = 0.f) {
        _shape = s;
        _shapeRadius = radius;
    }
    void SetSimulationSpace(SimulationSpace s) { _space = s; }
    void SetMaxParticles(int n) { _maxParticles = n; }
    void SetPlayOnAwake(bool v) { _playOnAwake = v; }
    // Called with the system once it has stopped and its last particle died.
    void SetOnStopped(std::function<void(ParticleSystem&)> fn) { _onStopped = std::move(fn); }

    // Particle state (positions in the simulation space), for tests and tools.
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;       // radians
        float rotationSpeed;  // radians per second
        Color color;
    };
    const std::vector<Particle>& Particles() const { return _particles; }
    // Size and colour of a particle now, with the over-life curves applied.
    float SizeNow(const Particle& p) const;
    Color ColorNow(const Particle& p) const;

    Bounds WorldBounds() const override;
    void Collect(DrawList& out, const Camera& camera) override;
    void DrawCustom(const ViewContext& view, Material& material) override;
    // Draws the particles of many systems of one material in one draw (the
    // material's shader bound); blended ones sorted far to near.
    static void DrawMany(const ViewContext& view, Material& material, const std::vector<ParticleSystem*>& systems);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Spawn(const Matrix4x4& world);
    void UpdateBounds(const Matrix4x4& world);
    float Range(const Vector2& r);
    void Finished();
    bool MaySkipOutOfView() const;
    Bounds ReachBounds() const;

    float _duration = 1.f;
    bool _looping = true;
    bool _playOnAwake = true;
    float _startDelay = 0.f;
    Vector2 _startLifetime{1.f, 1.f};
    Vector2 _startSpeed{2.f, 2.f};
    Vector2 _startSize{0.2f, 0.2f};
    Vector2 _startRotation{0.f, 0.f};   // degrees
    Vector2 _rotationSpeed{0.f, 0.f};   // degrees per second
    Color _startColor = Color::White();
    static constexpr Color NO_COLOR{-1.f, -1.f, -1.f, -1.f}; // no second start colour
    Color _startColorMax = NO_COLOR;
    ParticleStopAction _stopAction = ParticleStopAction::None;
    std::vector<Color> _colorOverLifetime;   // evenly spaced keys; empty: constant
    std::vector<float> _sizeOverLifetime;    // evenly spaced multipliers
    float _gravity = 0.f;                    // times 9.81 m/s² downward
    float _drag = 0.f;                       // fraction of speed lost per second
    float _rateOverTime = 10.f;
    std::vector<ParticleBurst> _bursts;
    ParticleShape _shape = ParticleShape::Cone;
    float _shapeRadius = 0.f;
    float _shapeAngle = 25.f;                // cone half angle, degrees
    SimulationSpace _space = SimulationSpace::Local;
    int _maxParticles = 500;

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _listed = false;
    float _time = 0.f;
    float _emitCarry = 0.f;
    size_t _nextBurst = 0;
    Bounds _bounds;
    float _pending = 0.f;         // banked while out of view
    Bounds _heldBounds;           // where its particles were when skipping began
    uint64_t _seenTick = 0;       // AdvanceAll tick of the last time a camera collected it
    std::mt19937 _rng;
    std::function<void(ParticleSystem&)> _onStopped;
};

} // namespace engine
