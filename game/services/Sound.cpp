/*
 * Plays, stops and adjusts sounds by name, looking each up in the clip list of one SoundsManager.
 * Init has to run before any lookup: it removes other listeners, creates the list if needed and
 * keeps the listener on the list's object. Mute and Unmute also work earlier, because they store
 * the switch for LoadSounds to apply. An unknown name raises an error, except in Stop, which only
 * logs a warning.
 */
#include "game/services/Sound.h"

#include "engine/core/Exceptions.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StringFormat.h"
#include "engine/core/World.h"
#include "game/core/Assets.h"
#include "game/core/Error.h"
#include "game/services/SoundsManager.h"

namespace game {
namespace {
std::string NotFound(const std::string& name) { return "Sound " + name + " not found!"; }
} // namespace

// Throws when the list is missing, so callers can use the reference without a check.
SoundsManager& Sound::List() {
    SoundsManager* list = _sounds.Get();
    if (!list) throw engine::NullReferenceException("Sound: no effects list; Sound.Init has not run");
    return *list;
}

void Sound::Init() {
    // On the first run no listener is kept yet, so each one found is destroyed.
    DestroyExtraListeners();
    LoadSounds();
}

void Sound::DestroyExtraListeners() {
    // Scenes may bring listeners of their own; the game hears through its
    // one listener only. That one is kept, so a second Init stays audible.
    for (engine::AudioListener* l : engine::SceneManager::FindObjectsOfType<engine::AudioListener>())
        if (l != _listener.Get()) engine::World::Destroy(l);
}

void Sound::LoadSounds() {
    // A later Init reuses the existing list and only fetches its listener again.
    if (!_sounds) _sounds = engine::Ref<SoundsManager>(Assets::CreateImmortal<SoundsManager>(TEMPLATE_PATH));
    _listener = engine::Ref<engine::AudioListener>(_sounds->GetComponent<engine::AudioListener>());
    // A switch set before the list existed still holds.
    if (_listener) _listener->SetEnabled(!_isMuted);
}

void Sound::Mute() {
    _isMuted = true;
    if (_listener) _listener->SetEnabled(false);
}

void Sound::Unmute() {
    _isMuted = false;
    if (_listener) _listener->SetEnabled(true);
}

SoundClip* Sound::Find(const std::string& soundName) {
    // Names must match exactly, including case, and the first match wins, so a later clip with the
    // same name is not reached.
    for (SoundClip& s : List().MutableClips())
        if (s.name == soundName) return &s;
    return nullptr;
}

SoundClip& Sound::Get(const std::string& soundName) {
    SoundClip* s = Find(soundName);
    if (!s) Error::Raise(NotFound(soundName));
    // Relies on Error::Raise not returning when the clip is missing.
    return *s;
}

void Sound::Play(const std::string& soundName) {
    SoundClip& s = Get(soundName);
    // A disabled clip, or one without a source, is skipped silently, but its name must still be in
    // the list.
    if (!s.disabled && s.source) s.source->Play();
}

void Sound::PlayRandomBySuffix(const std::string& soundName, int variationsCount) {
    // The number is joined straight to the name: a drawn 2 turns "hit" into "hit2", and a clip of
    // that name has to exist.
    Play(engine::Format("{0}{1}", soundName, engine::Random::Range(1, variationsCount)));
}

void Sound::Stop(const std::string& soundName) {
    SoundClip* s = Find(soundName);
    if (!s) {
        engine::PlatformLog::Write(engine::LogLevel::Warning, NotFound(soundName));
        return;
    }
    if (s->source) s->source->Stop();
}

void Sound::StopAll() {
    for (SoundClip& s : List().MutableClips())
        if (s.source && s.source->IsPlaying()) s.source->Stop();
}

bool Sound::IsPlaying(const std::string& soundName) {
    SoundClip& s = Get(soundName);
    return s.source && s.source->IsPlaying();
}

void Sound::SetPitch(const std::string& soundName, float pitch) {
    SoundClip& s = Get(soundName);
    if (s.source) s.source->SetPitch(pitch);
}

// Returns the volume stored in the clip; SetVolume acts on the audio source and leaves this value
// as it is.
float Sound::GetVolume(const std::string& soundName) { return Get(soundName).volume; }

void Sound::SetVolume(const std::string& soundName, float value) {
    SoundClip& s = Get(soundName);
    if (s.source) s.source->SetVolume(value);
}

// For a caller that already holds the clip, which saves the search by name.
void Sound::SetVolume(SoundClip* soundClip, float value) {
    if (!soundClip) Error::Raise("Sound not found!");
    if (soundClip->source) soundClip->source->SetVolume(value);
}

} // namespace game
