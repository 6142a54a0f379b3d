#pragma once
// The player's wish for less motion on screen. While reduced, camera shakes
// and scale punches of feedback players and every punch and shake tween keep
// their timing but move nothing.
namespace engine {

class Motion {
public:
    static bool Reduced() { return _reduced; }
    static void SetReduced(bool reduced) { _reduced = reduced; }

private:
    static inline bool _reduced = false;
};

} // namespace engine
