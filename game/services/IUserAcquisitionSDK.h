#pragma once
// An attribution service behind UserAcquisition.
#include <string>

namespace game {

class IUserAcquisitionSDK {
public:
    virtual ~IUserAcquisitionSDK() = default;
    virtual void Init() = 0;
    virtual void SendEvent(const std::string& eventName) = 0;
};

} // namespace game
