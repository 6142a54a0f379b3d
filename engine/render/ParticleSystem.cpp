/*
 * Simulates particles on the CPU and draws them as instanced quads. Each frame AdvanceAll raises a
 * shared tick and steps the enabled systems through Simulate, which moves, removes and spawns
 * particles, refits the bounds and ends finished effects. Collect stamps a system with the current
 * tick, and AdvanceAll reads that stamp to let unseen looping systems bank time instead of
 * running. CatchUp pays the banked time back before such a system is drawn or stepped again.
 * DrawMany then packs the particles of the given systems into one instance stream.
 */
#include "engine/render/ParticleSystem.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/packing.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_COMPONENT(ParticleSystem, Renderer)

std::optional<ParticleShape> EnumNames<ParticleShape>::Parse(const std::string& s) {
    if (s == "Point") return ParticleShape::Point;
    if (s == "Sphere") return ParticleShape::Sphere;
    if (s == "Hemisphere") return ParticleShape::Hemisphere;
    if (s == "Cone") return ParticleShape::Cone;
    if (s == "Box") return ParticleShape::Box;
    return std::nullopt;
}

std::optional<SimulationSpace> EnumNames<SimulationSpace>::Parse(const std::string& s) {
    if (s == "Local") return SimulationSpace::Local;
    if (s == "World") return SimulationSpace::World;
    return std::nullopt;
}

std::optional<ParticleStopAction> EnumNames<ParticleStopAction>::Parse(const std::string& s) {
    if (s == "None") return ParticleStopAction::None;
    if (s == "Disable") return ParticleStopAction::Disable;
    if (s == "Destroy") return ParticleStopAction::Destroy;
    return std::nullopt;
}

void ParticleBurst::Reflect(Reflector& r) { r.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count); }

namespace {
// The enabled systems, as raw pointers: OnDisable and the destructor must both take a system out,
// or AdvanceAll would follow a dead pointer.
std::vector<ParticleSystem*>& Listed() {
    static std::vector<ParticleSystem*> v;
    return v;
}

// Shared by the systems that have no material of their own. Being additive, it also spares them
// the depth sort in DrawMany.
std::shared_ptr<Material> DefaultParticleMaterial() {
    static std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>(ShaderKind::Particles);
        d->SetName("Default-Particle");
        d->SetBlend(BlendMode::Additive);
        d->SetCull(CullMode::Off);
        return d;
    }();
    return m;
}

// What the GPU gets per particle: the centre in full floats (levels are long),
// the colour in bytes and size and rotation in half floats.
struct ParticleInstance {
    float position[3];
    uint8_t color[4];
    uint32_t sizeRotation; // two halves: size, then rotation in radians
};
// DrawMany passes this size as the stride and reads the colour at byte 12 and the packed halves at
// byte 16, so the layout must have no padding.
static_assert(sizeof(ParticleInstance) == 20);

// Values outside 0 to 1 saturate instead of wrapping round; 0.5 gives 127.5, which rounds to 128.
uint8_t ColorByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.f)); }

// Counts AdvanceAll calls; a system collected by a camera remembers the tick.
uint64_t& Tick() {
    static uint64_t t = 1;
    return t;
}

// Reads evenly spaced keys at t from 0 to 1. With three keys, t = 0.75 gives f = 1.5: halfway
// between keys 1 and 2. At t = 1 the index is held at the last pair, with weight 1. The keys must
// not be empty, which SizeNow and ColorNow check first.
template <class T, class F>
T Sample(const std::vector<T>& keys, float t, F lerp) {
    if (keys.size() == 1) return keys[0];
    float f = Mathf::Clamp01(t) * static_cast<float>(keys.size() - 1);
    size_t i = std::min(static_cast<size_t>(f), keys.size() - 2);
    return lerp(keys[i], keys[i + 1], f - static_cast<float>(i));
}
} // namespace

void ParticleSystem::Reflect(Reflector& r) {
    r.Field("duration", &ParticleSystem::_duration)
        .Field("looping", &ParticleSystem::_looping)
        .Field("playOnAwake", &ParticleSystem::_playOnAwake)
        .Field("startDelay", &ParticleSystem::_startDelay)
        .Field("startLifetime", &ParticleSystem::_startLifetime)
        .Field("startSpeed", &ParticleSystem::_startSpeed)
        .Field("startSize", &ParticleSystem::_startSize)
        .Field("startRotation", &ParticleSystem::_startRotation)
        .Field("rotationSpeed", &ParticleSystem::_rotationSpeed)
        .Field("startColor", &ParticleSystem::_startColor)
        .Field("startColorMax", &ParticleSystem::_startColorMax)
        .Field("stopAction", &ParticleSystem::_stopAction)
        .Field("colorOverLifetime", &ParticleSystem::_colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::_sizeOverLifetime)
        .Field("gravity", &ParticleSystem::_gravity)
        .Field("drag", &ParticleSystem::_drag)
        .Field("rateOverTime", &ParticleSystem::_rateOverTime)
        .Field("bursts", &ParticleSystem::_bursts)
        .Field("shape", &ParticleSystem::_shape)
        .Field("shapeRadius", &ParticleSystem::_shapeRadius)
        .Field("shapeAngle", &ParticleSystem::_shapeAngle)
        .Field("simulationSpace", &ParticleSystem::_space)
        .Field("maxParticles", &ParticleSystem::_maxParticles);
}

// The seed comes from the instance id, so systems with equal settings need not throw out the same
// particles.
ParticleSystem::ParticleSystem() : _rng(static_cast<uint32_t>(GetInstanceID() * 2654435761u + 12345u)) {
    _castShadows = false;
    _receiveShadows = false;
}

ParticleSystem::~ParticleSystem() {
    if (_listed) std::erase(Listed(), this);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (!_listed) Listed().push_back(this);
    _listed = true;
    // Counts as seen now, so the next AdvanceAll simulates it even if no camera has collected it
    // yet.
    _seenTick = Tick();
    _pending = 0.f;
    if (_playOnAwake && !_playing) Play();
}

// Drops the particles and the banked time without going through Finished, so disabling runs
// neither the stop callback nor the stop action.
void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    if (_listed) std::erase(Listed(), this);
    _listed = false;
    _playing = false;
    _pending = 0.f;
    _particles.clear();
}

// Only endless systems nobody waits on may be skipped: one-shot effects run on
// so that they end and clean up exactly when they would have.
bool ParticleSystem::MaySkipOutOfView() const {
    return _playing && _looping && !_onStopped && _stopAction == ParticleStopAction::None;
}

// Where the system's particles can be at most, around the emitter now.
Bounds ParticleSystem::ReachBounds() const {
    // Takes the worst case of each setting: start radius, longest flight at top speed, fall of
    // half g t squared, and largest quad. With the default settings at scale 1 that is 2 * 1 + 0.2
    // = 2.2.
    float life = std::max(_startLifetime.x, _startLifetime.y);
    float speed = std::max(std::fabs(_startSpeed.x), std::fabs(_startSpeed.y));
    float size = std::max(std::fabs(_startSize.x), std::fabs(_startSize.y));
    float grow = 1.f;
    for (float k : _sizeOverLifetime) grow = std::max(grow, k);
    float fall = 0.5f * 9.81f * std::fabs(_gravity) * life * life;
    Vector3 scale = glm::abs(GetTransform().LossyScale());
    float s = std::max({scale.x, scale.y, scale.z, 1e-3f});
    float reach = (std::fabs(_shapeRadius) + speed * life + fall) * s + size * grow * s;
    return Bounds(GetTransform().Position(), Vector3(2.f * reach));
}

void ParticleSystem::AdvanceAll(float dt, float) {
    const uint64_t tick = ++Tick();
    // A callback may destroy or stop systems: work on a copy of the list.
    std::vector<ParticleSystem*> systems = Listed();
    for (ParticleSystem* p : systems) {
        // The search must come before the first use of p, since an earlier system's callback may
        // have destroyed it and left only its address in the copy.
        if (std::find(Listed().begin(), Listed().end(), p) == Listed().end() || !p->IsAlive()) continue;
        // A system collected since the last call carries tick - 1. At tick 10 one stamped 9 runs
        // as usual, while one stamped 8 has missed a whole frame and may be skipped.
        if (p->_seenTick + 1 < tick && p->MaySkipOutOfView()) {
            // Out of every view since last frame: bank the time and keep
            // bounds that cover wherever its particles could be.
            if (p->_pending <= 0.f) p->_heldBounds = p->_bounds;
            p->_pending += dt;
            // The reach is measured around the emitter now, but world-space particles may have
            // been left behind it. The box they had when skipping began is therefore added until
            // the banked time reaches the longest lifetime, when they must all be dead.
            Bounds b = p->ReachBounds();
            if (!p->_particles.empty() && p->_pending < std::max(p->_startLifetime.x, p->_startLifetime.y)) {
                b.Encapsulate(p->_heldBounds.Min());
                b.Encapsulate(p->_heldBounds.Max());
            }
            p->_bounds = b;
            continue;
        }
        // Time can still be owed here when a system no longer qualifies for skipping, for example
        // after Stop. It is replayed before this frame's own step.
        if (p->_pending > 0.f) p->CatchUp();
        p->Simulate(dt);
    }
}

void ParticleSystem::CatchUp() {
    float t = _pending;
    // Zeroed before the replay, so a nested call finds nothing left to replay.
    _pending = 0.f;
    if (t <= 0.f) return;
    const float window = std::max(_startLifetime.x, _startLifetime.y);
    if (t > window) {
        // Nothing alive now was born before the last lifetime: drop the old
        // particles and move the clock on to where the replay starts.
        _particles.clear();
        // The part of the banked time that is only added to the clock. With a lifetime of 1 s and
        // 5 s banked, 4 s are skipped and 1 s is simulated.
        float skip = t - window;
        if (_playing) {
            if (_time < 0.f && _time + skip <= 0.f) {
                _time += skip; // still in its start delay
            } else {
                // A negative _time is what is left of the start delay, and it uses up part of the
                // skip. From -1 with 4 s to skip, 3 s remain; a looping duration of 2 then puts
                // the clock at 1.
                skip += std::min(_time, 0.f);
                float duration = std::max(_duration, 1e-3f);
                _time = _looping ? std::fmod(std::max(_time, 0.f) + skip, duration) : std::min(std::max(_time, 0.f) + skip, duration);
                // Bursts up to the new time count as fired, or the first replay step would release
                // them all at once. This relies on the time order Play sorts them into.
                _nextBurst = 0;
                while (_nextBurst < _bursts.size() && _bursts[_nextBurst].time <= _time) ++_nextBurst;
                _emitCarry = 0.f;
            }
        }
        t = window;
    }
    // Replay the last stretch in frame-sized steps.
    constexpr float STEP = 1.f / 30.f;
    // The last step takes the remainder: 0.05 s runs as one step of 1/30 s and one of about 0.017
    // s.
    while (t > 0.f) {
        float d = std::min(STEP, t);
        Simulate(d);
        t -= d;
    }
}

void ParticleSystem::Play() {
    // Calling it on a playing system changes nothing; to restart one, call Stop first. Particles
    // still alive from an earlier run are kept.
    if (_playing) return;
    _playing = true;
    _pending = 0.f;
    // The start delay is held as negative time: a delay of 0.5 starts the clock at -0.5, and
    // Simulate emits only from 0 on.
    _time = -std::max(_startDelay, 0.f);
    _emitCarry = 0.f;
    _nextBurst = 0;
    // Simulate walks the bursts with a single index and stops at the first one not yet due, so
    // they must be in time order.
    std::sort(_bursts.begin(), _bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    // Bursts at time 0 appear on the frame Play is called.
    if (_time >= 0.f) Simulate(0.f);
}

void ParticleSystem::Stop(bool clear) {
    // Live particles still count for IsAlive, so AdvanceAll goes on moving them until the last has
    // died and Finished runs.
    _playing = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::PlayWithChildren() {
    for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>()) p->Play();
}

void ParticleSystem::StopWithChildren(bool clear) {
    for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>()) p->Stop(clear);
}

// The ends may come in either order, as the distribution itself needs the lower one first. Equal
// ends return the value without using up a random number.
float ParticleSystem::Range(const Vector2& r) {
    if (r.x == r.y) return r.x;
    std::uniform_real_distribution<float> d(std::min(r.x, r.y), std::max(r.x, r.y));
    return d(_rng);
}

void ParticleSystem::Spawn(const Matrix4x4& world) {
    // At the limit new particles are dropped silently, whether they come from the rate, a burst or
    // Emit. A negative limit counts as 0.
    if (static_cast<int>(_particles.size()) >= std::max(_maxParticles, 0)) return;
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    // Draws points in a cube until one falls inside the unit ball, so that directions are even and
    // do not crowd towards the cube's corners. Points almost at the centre are refused because
    // they cannot be normalized.
    auto inBall = [&] {
        for (;;) {
            Vector3 v(u(_rng), u(_rng), u(_rng));
            float l = glm::dot(v, v);
            if (l <= 1.f && l > 1e-6f) return v;
        }
    };
    Vector3 pos(0.f), dir(0.f, 0.f, 1.f);
    switch (_shape) {
    case ParticleShape::Point: dir = glm::normalize(inBall()); break;
    case ParticleShape::Sphere:
        dir = glm::normalize(inBall());
        // The cube root spreads particles evenly through the volume: a draw of 0.125 gives half
        // the radius, and the inner half-radius ball holds one eighth of the volume.
        pos = dir * _shapeRadius * std::cbrt(std::abs(u(_rng)));
        break;
    case ParticleShape::Hemisphere:
        dir = glm::normalize(inBall());
        // Folds the lower half of the ball up, so the hemisphere opens along +y, unlike the cone
        // and the box, which emit along +z.
        dir.y = std::fabs(dir.y);
        pos = dir * _shapeRadius * std::cbrt(std::abs(u(_rng)));
        break;
    case ParticleShape::Cone: {
        // Around +z within the half angle, from a disc of shapeRadius.
        float a = Mathf::Clamp(_shapeAngle, 0.f, 90.f) * Mathf::Deg2Rad;
        float cosMax = std::cos(a);
        // An even draw of the cosine covers the cone's cap evenly, where an even draw of the angle
        // would crowd the axis. At a 60 degree half angle cosMax is 0.5, and a draw of 0.5 gives
        // 0.75.
        float cz = 1.f - (u(_rng) * 0.5f + 0.5f) * (1.f - cosMax);
        float phi = (u(_rng) * 0.5f + 0.5f) * 2.f * Mathf::PI;
        float sz = std::sqrt(std::max(0.f, 1.f - cz * cz));
        dir = {sz * std::cos(phi), sz * std::sin(phi), cz};
        // The square root does for the disc what the cube root does for the ball: a draw of 0.25
        // lands at half the radius. The position shares phi with the direction, so particles fly
        // outward from the axis.
        float rr = _shapeRadius * std::sqrt(u(_rng) * 0.5f + 0.5f);
        pos = {rr * std::cos(phi), rr * std::sin(phi), 0.f};
        break;
    }
    case ParticleShape::Box:
        pos = Vector3(u(_rng), u(_rng), u(_rng)) * _shapeRadius;
        dir = {0.f, 0.f, 1.f};
        break;
    }
    Particle p;
    float speed = Range(_startSpeed);
    // World particles take the emitter's transform once, at birth, and stay behind when it moves.
    // Their direction is normalized after the matrix, so the object's scale does not change their
    // speed. Local ones are transformed at drawing and follow the emitter.
    if (_space == SimulationSpace::World) {
        p.position = Vector3(world * Vector4(pos, 1.f));
        p.velocity = Vec3::Normalized(glm::mat3(world) * dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.age = 0.f;
    // Kept above zero because SizeNow and ColorNow divide the age by it.
    p.lifetime = std::max(Range(_startLifetime), 1e-3f);
    p.size = Range(_startSize);
    p.rotation = Range(_startRotation) * Mathf::Deg2Rad;
    p.rotationSpeed = Range(_rotationSpeed) * Mathf::Deg2Rad;
    p.color = _startColor;
    // A negative alpha, as in NO_COLOR, means there is no second colour to mix with.
    if (_startColorMax.a >= 0.f) p.color = Color::Lerp(_startColor, _startColorMax, u(_rng) * 0.5f + 0.5f);
    _particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    const Matrix4x4& world = GetTransform().LocalToWorldMatrix();
    for (int i = 0; i < count; ++i) Spawn(world);
    // The new particles can be culled and drawn before the next Simulate, so the bounds must take
    // them in now.
    UpdateBounds(world);
}

void ParticleSystem::Simulate(float dt) {
    const Matrix4x4& world = GetTransform().LocalToWorldMatrix();
    // Age and move the live particles.
    Vector3 g(0.f, -9.81f * _gravity, 0.f);
    // Drawing applies the world matrix to local particles, so gravity goes through its inverse
    // here and still pulls straight down in the world on a turned object.
    if (_space == SimulationSpace::Local) g = glm::inverse(glm::mat3(world)) * g;
    // Held at 0 so that a long step stops a particle instead of reversing it: drag 2 over 0.1 s
    // keeps 0.8 of the speed, over 1 s nothing.
    float keep = _drag > 0.f ? std::max(0.f, 1.f - _drag * dt) : 1.f;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
    }
    // The dead go before anything is spawned, which frees their places under the particle limit.
    // New particles are not moved until the next step.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (_playing) {
        float before = _time;
        _time += dt;
        float duration = std::max(_duration, 1e-3f);
        // Emission in the part of this step that lies inside [0, duration).
        for (;;) {
            float from = std::max(before, 0.f), to = std::min(_time, duration);
            if (to > from || (dt == 0.f && from == 0.f)) {
                // Fractions of a particle carry over between steps. At 10 per second and steps of
                // 0.04 s, 0.4 is owed each time: two steps emit nothing, the third reaches 1.2,
                // emits one and keeps 0.2.
                _emitCarry += (to - from) * std::max(_rateOverTime, 0.f);
                int n = static_cast<int>(_emitCarry);
                _emitCarry -= static_cast<float>(n);
                for (int i = 0; i < n; ++i) Spawn(world);
            }
            // The index moves past each burst, so it fires once per loop. A burst set later than
            // the duration does not fire.
            while (_nextBurst < _bursts.size() && _bursts[_nextBurst].time <= std::min(_time, duration) &&
                   _bursts[_nextBurst].time >= 0.f) {
                for (int i = 0; i < _bursts[_nextBurst].count; ++i) Spawn(world);
                ++_nextBurst;
            }
            if (_time < duration) break;
            if (!_looping) {
                // The end of a one-shot run: emission stops, while the particles already out live
                // on until they age away.
                _playing = false;
                break;
            }
            // A long step runs through each loop it covers. With a duration of 0.5, a _time of 1.2
            // becomes 0.7 and then 0.2, with emission and bursts on each pass.
            _time -= duration;
            before = 0.f;
            _nextBurst = 0;
            // When the step ends exactly on the loop's end, the bursts at time 0 are left to the
            // next step, for which the index is already reset.
            if (_time <= 0.f) break;
        }
    }

    UpdateBounds(world);
    // Must stay last: the callback or the stop action may disable or destroy this object.
    if (!_playing && _particles.empty()) Finished();
}

void ParticleSystem::Finished() {
    if (_onStopped) {
        auto cb = _onStopped; // the callback may replace itself
        cb(*this);
    }
    // Read after the callback, so the callback can still change what happens to the object.
    switch (_stopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: GetGameObject().SetActive(false); break;
    case ParticleStopAction::Destroy: World::Destroy(&GetGameObject()); break;
    }
}

// World bounds for culling, with room for the quads.
void ParticleSystem::UpdateBounds(const Matrix4x4& world) {
    if (_particles.empty()) {
        _bounds = Bounds(Vector3(world[3]), Vector3(0.f));
    } else {
        Vector3 mn(1e30f), mx(-1e30f);
        float big = 0.f;
        for (const Particle& p : _particles) {
            Vector3 w = _space == SimulationSpace::World ? p.position : Vector3(world * Vector4(p.position, 1.f));
            mn = glm::min(mn, w);
            mx = glm::max(mx, w);
            big = std::max(big, p.size);
        }
        // The margin is the largest start size times the largest key, with keys below 1 ignored:
        // size 0.2 with keys 1 and 3 adds 0.6 on every side.
        float scale = 1.f;
        for (float k : _sizeOverLifetime) scale = std::max(scale, k);
        _bounds = Bounds::FromMinMax(mn - Vector3(big * scale), mx + Vector3(big * scale));
    }
}

float ParticleSystem::SizeNow(const Particle& p) const {
    if (_sizeOverLifetime.empty()) return p.size;
    // The curve multiplies the start size: 0.2 with keys 1 and 0.2 is 0.2 * 0.6 = 0.12 at half the
    // lifetime.
    return p.size * Sample(_sizeOverLifetime, p.age / p.lifetime, [](float a, float b, float t) { return a + (b - a) * t; });
}

Color ParticleSystem::ColorNow(const Particle& p) const {
    if (_colorOverLifetime.empty()) return p.color;
    Color k = Sample(_colorOverLifetime, p.age / p.lifetime, [](const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); });
    // Multiplied channel by channel, so white keys with falling alpha fade a particle out without
    // changing its hue.
    return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

// While a system is being skipped this is the wide box set by AdvanceAll, which lets a camera find
// it again though its particles are out of date.
Bounds ParticleSystem::WorldBounds() const { return _bounds; }

void ParticleSystem::Collect(DrawList& out, const Camera&) {
    // Stamped even when there is nothing to draw, so an empty system in view goes back to normal
    // stepping.
    _seenTick = Tick();
    // Comes before the test for particles, since the replay may spawn some, and before the bounds
    // are used, since it refits them.
    if (_pending > 0.f) CatchUp();
    if (_particles.empty()) return;
    Material* m = SharedMaterial() ? SharedMaterial().get() : DefaultParticleMaterial().get();
    out.AddCustom(m, _bounds.center, this);
}

void ParticleSystem::DrawCustom(const ViewContext& view, Material& material) {
    // Reused to save an allocation per draw. Like the buffer in DrawMany it is shared by all
    // systems, so drawing must stay on one thread.
    static std::vector<ParticleSystem*> one(1);
    one[0] = this;
    DrawMany(view, material, one);
}

void ParticleSystem::DrawMany(const ViewContext& view, Material& material, const std::vector<ParticleSystem*>& systems) {
    static std::vector<ParticleInstance> data;
    data.clear();
    for (const ParticleSystem* ps : systems) {
        const Matrix4x4& world = ps->GetTransform().LocalToWorldMatrix();
        for (const Particle& p : ps->_particles) {
            Vector3 w = ps->_space == SimulationSpace::World ? p.position : Vector3(world * Vector4(p.position, 1.f));
            Color c = ps->ColorNow(p);
            // Halves lose precision on large angles: wrap to one turn.
            float rot = std::remainder(p.rotation, 2.f * Mathf::PI);
            data.push_back({{w.x, w.y, w.z},
                            {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)},
                            glm::packHalf2x16(glm::vec2(ps->SizeNow(p), rot))});
        }
    }
    if (data.empty()) return;
    // Blended smoke must be drawn far to near; added light needs no order.
    if (material.Blend() == BlendMode::Alpha || material.Blend() == BlendMode::Premultiplied) {
        // Depth is measured along the view direction, not as distance from the camera.
        auto depth = [&](const ParticleInstance& d) {
            return glm::dot(Vector3(d.position[0], d.position[1], d.position[2]) - view.cameraPosition, view.cameraForward);
        };
        // The particles of all the systems are sorted together, so overlapping effects blend in
        // the right order with each other too.
        std::sort(data.begin(), data.end(), [&](const ParticleInstance& a, const ParticleInstance& b) { return depth(a) > depth(b); });
    }
    std::shared_ptr<Mesh> quad = Primitives::Shared(PrimitiveType::Quad);
    // The quad is bound before the attributes are set, because they are recorded in whichever
    // vertex array is bound at the time.
    if (!quad->Bind()) return;
    size_t base = 0;
    // base is the byte offset of this data in the stream buffer, and the attribute pointers below
    // count from it.
    if (!RenderSystem::StreamInstanceData(data.data(), data.size() * sizeof(ParticleInstance), base, UploadKind::Particles)) return;
    const GLsizei stride = sizeof(ParticleInstance);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base));
    // A divisor of 1 moves the attribute on once per particle instead of once per quad corner.
    glVertexAttribDivisor(4, 1);
    glEnableVertexAttribArray(5);
    // GL_TRUE turns the bytes back into 0 to 1 for the shader.
    glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(base + 12));
    glVertexAttribDivisor(5, 1);
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 2, GL_HALF_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 16));
    glVertexAttribDivisor(6, 1);
    GraphicsDevice::SetCull(CullMode::Off);
    quad->DrawBound(static_cast<int>(data.size()), false);
    // Undone after the draw, or later draws using the same vertex array would still read these
    // slots per instance.
    for (GLuint a = 4; a <= 6; ++a) {
        glVertexAttribDivisor(a, 0);
        glDisableVertexAttribArray(a);
    }
    ++GraphicsDevice::Stats().instancedBatches;
    GraphicsDevice::Stats().instances += static_cast<int>(data.size());
}

} // namespace engine
