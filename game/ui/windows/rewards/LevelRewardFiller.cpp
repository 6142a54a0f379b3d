/*
 * Animates a picture and a percentage label from a starting progress to a new one. Awake finds the
 * child widgets by name, SetItem sets the pictures and the starting point, and FillTo runs the
 * tweens and then raises OnCompletedFilling. Progress is on a 0 to 100 scale throughout.
 */
#include "game/ui/windows/rewards/LevelRewardFiller.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/StringFormat.h"
#include "engine/math/Easing.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/autogen/ConfLevelRewardItem.h"
#include "game/core/Extensions.h"

namespace game {

ENGINE_COMPONENT(LevelRewardFiller, engine::Behaviour)

void LevelRewardFiller::Reflect(engine::Reflector& r) { r.Field("_fillingTime", &LevelRewardFiller::_fillingTime); }

namespace {
// Gives an empty reference when the named child or its component is absent, which is why the
// widgets are checked before use.
template <class T> engine::Ref<T> Descendant(engine::Transform& root, const std::string& name) {
    engine::Transform* t = Extensions::FindRecursive(root, name);
    return engine::Ref<T>(t ? t->GetGameObject().GetComponent<T>() : nullptr);
}
} // namespace

void LevelRewardFiller::Awake() {
    _backgroundImage = Descendant<engine::Image>(GetTransform(), "BackgroundImg");
    _fillingImage = Descendant<engine::Image>(GetTransform(), "FilledImg");
    _progressText = Descendant<engine::Text>(GetTransform(), "ProgressText");
}

void LevelRewardFiller::SetItem(const ConfLevelRewardItem& item, float startProgress) {
    _startProgress = startProgress;
    if (_backgroundImage) _backgroundImage->SetSprite(engine::Resources::LoadShared<engine::Sprite>(item.hidedPreviewIcon));
    if (_fillingImage) {
        _fillingImage->SetSprite(engine::Resources::LoadShared<engine::Sprite>(item.openPreviewIcon));
        // The image takes a fraction, so a progress of 35 becomes a fill of 0.35.
        _fillingImage->SetFillAmount(startProgress / 100.f);
    }
    SetProgressText(startProgress);
}

void LevelRewardFiller::SetProgressText(float progress) {
    if (_progressText) _progressText->SetText(engine::Format("{0}%", std::llround(progress)));
}

void LevelRewardFiller::FillTo(float progress) {
    // Stops a fill still under way, so two sequences don't drive the same widgets.
    _fill.Kill();
    engine::Ref<LevelRewardFiller> self(this);
    _fill = engine::Tweens::NewSequence();
    if (_fillingImage)
        _fill.Append(engine::Tweens::FillAmount(*_fillingImage, progress / 100.f, _fillingTime).SetEase(engine::Ease::OutQuad));
    // Joined to run alongside the picture's fill with the same time and easing, so number and
    // picture move together. It counts up from the value given to SetItem, and runs even without a
    // picture.
    _fill.Join(engine::Tweens::Value(_startProgress, progress, _fillingTime, [self](float p) {
                   if (self) self->SetProgressText(p);
               }).SetEase(engine::Ease::OutQuad));
    _fill.OnComplete([self] {
        if (self) self->OnCompletedFilling.Invoke();
    });
}

void LevelRewardFiller::OnDestroy() { _fill.Kill(); }

} // namespace game
