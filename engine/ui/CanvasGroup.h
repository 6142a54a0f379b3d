#pragma once
// Fades, locks or lets pointer rays through a whole branch of the UI: the
// alpha multiplies every graphic below; interactable false makes the controls
// below ignore input; blocksRaycasts false lets rays pass to what is behind.
// A group with ignoreParentGroups stops the groups above it from applying.
#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
    ENGINE_TYPE(CanvasGroup)

public:
    static void Reflect(Reflector& r);
    float Alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a < 0.f ? 0.f : (a > 1.f ? 1.f : a); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

    // The combined effect of the enabled groups on `t` and above it.
    static float AlphaFor(const Transform& t);
    static bool AllowsRaycasts(const Transform& t);
    static bool AllowsInteraction(const Transform& t);

private:
    float _alpha = 1.f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace engine
