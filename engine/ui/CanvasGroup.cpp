/*
 * Answers, for a given transform, how opaque it is and whether it takes rays or input, by walking
 * from it to the root and folding in the enabled groups on the way. The three queries share that
 * walk: alphas multiply, flags must all be true. Nothing is cached, so a changed group shows at
 * the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(CanvasGroup, Behaviour)

void CanvasGroup::Reflect(Reflector& r) {
    r.Field("alpha", &CanvasGroup::_alpha)
        .Field("interactable", &CanvasGroup::_interactable)
        .Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

namespace {
// Calls fn on each enabled group from `t` upward until one ignores its parents.
template <class F> void ForGroups(const Transform& t, F fn) {
    for (const Transform* cur = &t; cur; cur = cur->Parent()) {
        bool stop = false;
        for (const auto& c : cur->GetGameObject().Components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->Enabled()) continue;
            fn(*g);
            // Stops only once the whole object is done, so a second group beside this one still
            // counts.
            stop = stop || g->IgnoreParentGroups();
        }
        if (stop) return;
    }
}
} // namespace

float CanvasGroup::AlphaFor(const Transform& t) {
    // Without groups the result stays 1; two nested groups at 0.5 give 0.25.
    float a = 1.f;
    ForGroups(t, [&](const CanvasGroup& g) { a *= g._alpha; });
    return a;
}

bool CanvasGroup::AllowsRaycasts(const Transform& t) {
    bool ok = true;
    ForGroups(t, [&](const CanvasGroup& g) { ok = ok && g._blocksRaycasts; });
    return ok;
}

bool CanvasGroup::AllowsInteraction(const Transform& t) {
    bool ok = true;
    ForGroups(t, [&](const CanvasGroup& g) { ok = ok && g._interactable; });
    return ok;
}

} // namespace engine
