#pragma once
// Tracking consent on iOS. The operating system's answers come as text to a
// hidden object of this platform's own (kept across scene changes) and are
// mapped to a status for the pending request. The calls into the operating
// system are empty in this build, and its current status reads "0".
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/services/IDFAAnswerReceiver.h"
#include "game/services/IDFAPlatform.h"

namespace game {

class IDFAPlatformIOS final : public IDFAPlatform {
public:
    IDFAPlatformIOS();

    void RequestTracking(RequestDelegate on_complete) override;
    TrackingStatus GetCurrentStatus() override;

    // "0" NotDetermined, "1" Restricted, "2" Denied, "3" Authorized,
    // "UnsupportedVersion" (before tracking needed asking) Authorized,
    // anything else NotDetermined.
    static TrackingStatus MapStatus(const std::string& answer);
    // The receiving object, made when missing.
    IDFAAnswerReceiver* Receiver();

private:
    void OnAnswer(const std::string& answer);

    RequestDelegate _pending;
    std::shared_ptr<IDFAAnswerReceiver::Listener> _listener;
    engine::Ref<IDFAAnswerReceiver> _receiver;
};

} // namespace game
