#pragma once
// The hidden object the operating system sends its tracking-consent answers
// to, as text. It hands each answer to whoever listens; it forgets the
// listener once that is gone.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class IDFAAnswerReceiver final : public engine::Behaviour {
    ENGINE_TYPE(IDFAAnswerReceiver)
public:
    using Listener = std::function<void(const std::string&)>;
    static constexpr const char* OBJECT_NAME = "IDFAAnswerReceiver";
    static void Reflect(engine::Reflector&) {}

    void Listen(std::weak_ptr<Listener> listener) { _listener = std::move(listener); }
    // Called with the operating system's answer ("0" … "3", "UnsupportedVersion").
    void OnAuthorizationAnswer(const std::string& answer);

private:
    std::weak_ptr<Listener> _listener;
};

} // namespace game
