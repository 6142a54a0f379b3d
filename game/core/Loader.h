#pragma once
#include "game/core/ILoader.h"
#include "game/core/LoaderView.h"
#include "game/core/Singleton.h"

namespace game {

// The loading screen of the loading scene. On creation it loads the main
// scene (build index 1) additively and lets it activate once it is ready,
// showing 0.1 on the bar.
class Loader : public Singleton<Loader>, public ILoader {
    ENGINE_TYPE(Loader)
public:
    static void Reflect(engine::Reflector& r);
    engine::Routine Load(ILoading* target, float progress) override;
    void Close() override;
    LoaderView* View() const { return _view.Get(); }

    static constexpr int MAIN_SCENE_INDEX = 1;
    static constexpr int LOADING_SCENE_INDEX = 0;

protected:
    void Awake() override;

private:
    engine::Routine LoadMainScene();
    engine::Ref<LoaderView> _view;
};

} // namespace game
