/*
 * Forwards reports to one process-wide service kept in Slot and made on first use.
 */
#include "game/services/UserAcquisition.h"

#include "game/services/NullUserAcquisitionSDK.h"

namespace game {
namespace {
std::unique_ptr<IUserAcquisitionSDK>& Slot() {
    static std::unique_ptr<IUserAcquisitionSDK> sdk = std::make_unique<NullUserAcquisitionSDK>();
    return sdk;
}
} // namespace

void UserAcquisition::Init() { Slot()->Init(); }

void UserAcquisition::SendEvent(const std::string& eventName) { Slot()->SendEvent(eventName); }

std::unique_ptr<IUserAcquisitionSDK> UserAcquisition::UseSDK(std::unique_ptr<IUserAcquisitionSDK> sdk) {
    std::unique_ptr<IUserAcquisitionSDK> old = std::move(Slot());
    // A null sdk brings the null service back, so Init and SendEvent still have an object to call.
    // The new service isn't initialised here.
    Slot() = sdk ? std::move(sdk) : std::make_unique<NullUserAcquisitionSDK>();
    return old;
}

} // namespace game
