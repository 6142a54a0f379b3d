/*
 * Keeps the answer to a consent question and closes the window. The two buttons and the result
 * callback take the same path: the status is written before Close, so code that runs on closing
 * can already read the answer.
 */
#include "game/ui/windows/settings/IDFAWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace game {

ENGINE_COMPONENT(IDFAWindow, game::Window)

void IDFAWindow::Reflect(engine::Reflector& r) {
    r.Field("_turnPersolaliesADS", &IDFAWindow::_turnPersolaliesADS)
        .Field("_keepLessRelevantADS", &IDFAWindow::_keepLessRelevantADS)
        .Field("_closeButton", &IDFAWindow::_closeButton);
}

void IDFAWindow::OnInit() {
    if (_turnPersolaliesADS) _turnPersolaliesADS->OnClick.Add(this, &IDFAWindow::OnTurnPersonaliesADSButtonClick);
    if (_keepLessRelevantADS) _keepLessRelevantADS->OnClick.Add(this, &IDFAWindow::OnKeepLessRelevantADSClick);
    if (_closeButton) {
        _closeButton->OnClick.Add([this] { Close(); });
        // The close button is wired but its object is switched off, so it offers no way out that
        // leaves dialog_status unchanged.
        _closeButton->GetGameObject().SetActive(false);
    }
}

void IDFAWindow::OnTurnPersonaliesADSButtonClick() {
    dialog_status = Status::Authorized;
    Close();
}

void IDFAWindow::OnKeepLessRelevantADSClick() {
    dialog_status = Status::Denied;
    Close();
}

void IDFAWindow::OnIDFAResult(bool accepted) {
    dialog_status = accepted ? Status::Authorized : Status::Denied;
    Close();
}

} // namespace game
