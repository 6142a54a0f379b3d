/*
 * The static calls forward to a single backend held in a shared State, which Backend() creates
 * when it is first needed and SetBackend swaps. The active switch starts off, so Play does nothing
 * until SetActive(true). The SDL backend looks for a rumble device once and remembers the outcome.
 */
#include "engine/fx/Haptics.h"

#include <SDL.h>

#include "engine/core/PlatformLog.h"
#include "engine/fx/AndroidHaptics.h"

namespace engine {
namespace {

// An SDL haptic device (a rumble motor) when one is attached.
class SdlHapticsBackend final : public IHapticsBackend {
public:
    // The device must be closed before its subsystem is shut down. The two have separate
    // conditions because the subsystem can start without a usable device being found.
    ~SdlHapticsBackend() override {
        if (_device) SDL_HapticClose(_device);
        if (_initialised) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    bool IsSupported() override { return Open() != nullptr; }
    void Play(HapticType type) override {
        SDL_Haptic* d = Open();
        if (!d) return;
        struct Pulse {
            float strength;
            Uint32 ms;
        };
        // Short taps for impacts, longer buzzes for the outcomes.
        static constexpr Pulse PULSES[] = {{0.f, 0},      {0.6f, 120}, {0.5f, 160}, {0.9f, 220},
                                           {0.3f, 25},    {0.55f, 40}, {1.f, 60}};
        // The enum value is the index, and entry 0 only fills the gap below Success. LightImpact
        // is 4, so it plays at strength 0.3 for 25 ms.
        const Pulse& p = PULSES[static_cast<int>(type)];
        SDL_HapticRumblePlay(d, p.strength, p.ms);
    }
    void StopAll() override {
        // Reads the field instead of calling Open, so stopping never starts a device search.
        if (_device) SDL_HapticRumbleStop(_device);
    }

private:
    SDL_Haptic* Open() {
        if (_probed) return _device;
        // Set before the attempt so that a failure is remembered too. A device attached later is
        // not noticed by this instance.
        _probed = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
        _initialised = true;
        for (int i = 0; i < SDL_NumHaptics() && !_device; ++i) {
            SDL_Haptic* d = SDL_HapticOpen(i);
            // A device that opens but cannot rumble is closed again and the search moves on to the
            // next.
            if (d && SDL_HapticRumbleInit(d) == 0) {
                _device = d;
                const char* name = SDL_HapticName(i);
                PlatformLog::Write(LogLevel::Info, std::string("Haptics: using ") + (name ? name : "a haptic device"));
            } else if (d) {
                SDL_HapticClose(d);
            }
        }
        return _device;
    }
    SDL_Haptic* _device = nullptr;
    bool _probed = false;
    bool _initialised = false;
};

struct State {
    std::unique_ptr<IHapticsBackend> backend;
    bool active = false;
};
State& S() {
    static State s;
    return s;
}
IHapticsBackend& Backend() {
    State& s = S();
    // The platform's own backend, made on first use and again after SetBackend(nullptr).
#ifdef __ANDROID__
    if (!s.backend) s.backend = std::make_unique<AndroidHaptics>();
#else
    if (!s.backend) s.backend = std::make_unique<SdlHapticsBackend>();
#endif
    return *s.backend;
}

} // namespace

bool Haptics::IsSupported() { return Backend().IsSupported(); }

void Haptics::SetActive(bool active) { S().active = active; }

bool Haptics::IsActive() { return S().active; }

void Haptics::Play(HapticType type, bool, bool, int) {
    // Checked before Backend() is called, so playing while inactive does not create a backend.
    if (!S().active) return;
    int n = static_cast<int>(type);
    // Keeps numbers cast to the enum from indexing past the pulse table.
    if (n < 1 || n > 6) return;
    Backend().Play(type);
}

// Works whether or not haptics are active, so switching them off first does not block a stop.
void Haptics::StopAll(bool) { Backend().StopAll(); }

std::unique_ptr<IHapticsBackend> Haptics::SetBackend(std::unique_ptr<IHapticsBackend> backend) {
    std::unique_ptr<IHapticsBackend> old = std::move(S().backend);
    S().backend = std::move(backend);
    return old;
}

} // namespace engine
