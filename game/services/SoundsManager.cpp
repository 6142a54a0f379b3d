/*
 * Copies each entry's settings to a new audio source once, on waking, so a later change to an
 * entry's volume or pitch doesn't reach its source by itself.
 */
#include "game/services/SoundsManager.h"

#include "engine/core/GameObject.h"

namespace game {

void SoundsManager::Reflect(engine::Reflector& r) { r.Field("sounds", &SoundsManager::_sounds); }
ENGINE_COMPONENT(SoundsManager, engine::Behaviour)

void SoundsManager::Awake() {
    for (SoundClip& s : _sounds) {
        auto* src = GetGameObject().AddComponent<engine::AudioSource>();
        // Keeps the effects silent until asked for.
        src->SetPlayOnAwake(false);
        src->SetClip(s.clip);
        src->SetVolume(s.volume);
        src->SetPitch(s.pitch);
        src->SetLoop(s.loop);
        s.source = engine::Ref<engine::AudioSource>(src);
    }
}

} // namespace game
