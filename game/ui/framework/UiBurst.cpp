/*
 * Play switches the object on if needed, stops a running burst and starts a new one. Burst then
 * drives Set through a tween, which scales the element and fades the graphics on and below it.
 */
#include "game/ui/framework/UiBurst.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "game/core/Tween.h"

namespace game {

ENGINE_COMPONENT(UiBurst, engine::Behaviour)

void UiBurst::Reflect(engine::Reflector& r) {
    r.Field("startScale", &UiBurst::startScale)
        .Field("endScale", &UiBurst::endScale)
        .Field("time", &UiBurst::time)
        .Field("playOnEnable", &UiBurst::playOnEnable)
        .Field("keepActive", &UiBurst::keepActive);
}

void UiBurst::OnEnable() {
    if (playOnEnable && !_burst.IsRunning()) Play();
}

void UiBurst::Play() {
    // Switching the object on first: a routine of an inactive object never runs.
    if (!GetGameObject().ActiveSelf()) {
        const bool onEnable = playOnEnable;
        // Held off so that the OnEnable caused by SetActive doesn't start a burst of its own,
        // which would count this play twice.
        playOnEnable = false;
        GetGameObject().SetActive(true);
        playOnEnable = onEnable;
    }
    // Under a switched-off parent the routine couldn't run, so the play is dropped and not
    // counted.
    if (!GetGameObject().ActiveInHierarchy()) return;
    StopRoutine(_burst);
    ++_plays;
    _burst = StartRoutine(Burst());
}

void UiBurst::Set(float t) {
    // With the default scales, t = 0.5 gives 0.6 + 0.9 * 0.5 = 1.05, at half alpha.
    const float s = startScale + (endScale - startScale) * t;
    GetTransform().SetLocalScale(engine::Vector3(s, s, 1.f));
    for (auto* g : GetGameObject().GetComponentsInChildren<engine::Graphic>()) g->SetAlpha(1.f - t);
}

engine::Routine UiBurst::Burst() {
    engine::Ref<UiBurst> self(this);
    auto fade = Tween::Animate(time, [self](float t) {
        // The component may be gone while the tween still runs.
        if (self) self->Set(t);
    });
    co_await fade;
    if (self && !keepActive) GetGameObject().SetActive(false);
}

} // namespace game
