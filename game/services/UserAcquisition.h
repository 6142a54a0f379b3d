#pragma once
// Attribution reports, forwarded to the service chosen when the facade is
// first used (the null service in this build).
#include <memory>
#include <string>

#include "game/services/IUserAcquisitionSDK.h"

namespace game {

class UserAcquisition {
public:
    static void Init();
    static void SendEvent(const std::string& eventName);
    // Puts another service in place; returns the previous one.
    static std::unique_ptr<IUserAcquisitionSDK> UseSDK(std::unique_ptr<IUserAcquisitionSDK> sdk);
};

} // namespace game
