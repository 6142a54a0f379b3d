/*
 * Passes each answer to a listener this component does not own.
 */
#include "game/services/IDFAAnswerReceiver.h"

#include "engine/core/Reflection.h"

namespace game {

ENGINE_COMPONENT(IDFAAnswerReceiver, engine::Behaviour)

void IDFAAnswerReceiver::OnAuthorizationAnswer(const std::string& answer) {
    // lock() keeps the listener alive during the call; an expired or empty one drops the answer.
    if (auto listener = _listener.lock(); listener && *listener) (*listener)(answer);
}

} // namespace game
