/*
 * Keeps the shared list of scheduled tweens and steps it once per Update. Lookups by key or id
 * first copy the matches and then act on them through a Tween handle, because callbacks may add or
 * detach tweens meanwhile. During an update, killed and detached tweens leave their slots in
 * place, and Compact removes these afterwards.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/PlatformLog.h"
#include "engine/core/Time.h"

namespace engine {

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    if (!tween) return;
    tween->heldFrame = Time::FrameCount();
    // Overwrites the flag, so a tween's own SetAutoKill has to come after this call.
    tween->autoKill = _defaultAutoKill;
    _tweens.push_back(std::move(tween));
}

void TweenManager::Detach(TweenCore* tween) {
    for (auto& t : _tweens)
        if (t.get() == tween) {
            // Emptying the slot instead of erasing it keeps the indices of a running Update valid.
            t.reset();
            break;
        }
    Compact();
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    const int frame = Time::FrameCount();
    ++_updating;
    const size_t n = _tweens.size(); // tweens added by callbacks wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        // The local copy keeps the tween alive if a callback detaches it, and indexing copes with
        // the list growing.
        std::shared_ptr<TweenCore> t = _tweens[i];
        if (!t || t->killed) continue;
        try {
            if (t->TargetGone()) {
                t->Kill();
                continue;
            }
            // A finished tween kept without auto-kill stays in the list but is not stepped until
            // `complete` is cleared.
            if (!t->playing || t->complete || t->heldFrame == frame) continue;
            t->Advance(scaledDt, unscaledDt);
            if (t->complete && t->autoKill) t->Kill();
        } catch (const std::exception& e) {
            PlatformLog::Write(LogLevel::Error, std::string("Tween stopped by an error: ") + e.what());
            // Drop, unlike Kill, raises no onKill, so a failed tween runs no further callback.
            t->Drop();
        }
    }
    --_updating;
    Compact();
}

void TweenManager::Compact() {
    if (_updating) return;
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) { return !t || t->killed; });
}

void TweenManager::Run(Tween t, Op op) {
    switch (op) {
    case Op::Complete: t.Complete(); break;
    case Op::Pause: t.Pause(); break;
    case Op::Play: t.Play(); break;
    case Op::Restart: t.Restart(); break;
    }
}

int TweenManager::KillKey(const void* key, bool complete) {
    // Tweens without a target carry a null key, so a null lookup would match them.
    if (!key) return 0;
    std::vector<std::shared_ptr<TweenCore>> hit;
    for (auto& t : _tweens)
        if (t && !t->killed && t->targetKey == key) hit.push_back(t);
    for (auto& t : hit) Tween(t).Kill(complete);
    Compact();
    return static_cast<int>(hit.size());
}

int TweenManager::ForKey(const void* key, Op op) {
    if (!key) return 0;
    std::vector<std::shared_ptr<TweenCore>> hit;
    for (auto& t : _tweens)
        if (t && !t->killed && t->targetKey == key) hit.push_back(t);
    for (auto& t : hit) Run(Tween(t), op);
    Compact();
    // Counts matches, not effects: completing an endless tween leaves it unchanged but still adds
    // one.
    return static_cast<int>(hit.size());
}

int TweenManager::CountKey(const void* key, bool playingOnly) {
    int n = 0;
    // Nested tweens are not found, as Detach has taken them off this list.
    for (auto& t : _tweens)
        if (t && !t->killed && t->targetKey == key && (!playingOnly || (t->playing && !t->complete))) ++n;
    return n;
}

int TweenManager::ForId(const std::string& id, Op op) {
    std::vector<std::shared_ptr<TweenCore>> hit;
    for (auto& t : _tweens)
        if (t && !t->killed && t->id == id) hit.push_back(t);
    for (auto& t : hit) Run(Tween(t), op);
    Compact();
    return static_cast<int>(hit.size());
}

int TweenManager::Kill(const std::string& id, bool complete) {
    std::vector<std::shared_ptr<TweenCore>> hit;
    for (auto& t : _tweens)
        if (t && !t->killed && t->id == id) hit.push_back(t);
    for (auto& t : hit) Tween(t).Kill(complete);
    Compact();
    return static_cast<int>(hit.size());
}

int TweenManager::Complete(const std::string& id) { return ForId(id, Op::Complete); }
int TweenManager::Pause(const std::string& id) { return ForId(id, Op::Pause); }
int TweenManager::Play(const std::string& id) { return ForId(id, Op::Play); }
int TweenManager::Restart(const std::string& id) { return ForId(id, Op::Restart); }

int TweenManager::KillAll(bool complete) {
    // Works from a copy, so tweens made by onKill callbacks outlive the call.
    std::vector<std::shared_ptr<TweenCore>> all;
    for (auto& t : _tweens)
        if (t && !t->killed) all.push_back(t);
    for (auto& t : all) Tween(t).Kill(complete);
    Compact();
    return static_cast<int>(all.size());
}

int TweenManager::ActiveCount() {
    int n = 0;
    for (auto& t : _tweens) n += t && !t->killed;
    return n;
}

int TweenManager::PlayingCount() {
    int n = 0;
    for (auto& t : _tweens) n += t && !t->killed && t->playing && !t->complete;
    return n;
}

void TweenManager::Clear() {
    auto all = std::move(_tweens);
    _tweens.clear();
    for (auto& t : all)
        if (t) t->Drop();
    // The defaults go back too, so earlier settings do not carry over to the next tweens.
    _defaultEase = Ease::OutQuad;
    _defaultAutoKill = true;
}

} // namespace engine
