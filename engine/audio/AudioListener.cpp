/*
 * Keeps AudioSystem's listener list in step with each listener's life; removing one twice changes
 * nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

ENGINE_COMPONENT(AudioListener, Behaviour)

void AudioListener::OnEnable() { AudioSystem::AddListener(this); }

void AudioListener::OnDisable() { AudioSystem::RemoveListener(this); }

void AudioListener::OnDestroy() { AudioSystem::RemoveListener(this); }

} // namespace engine
