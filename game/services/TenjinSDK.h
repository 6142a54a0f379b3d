#pragma once
// The attribution service over the Tenjin SDK; the SDK is not part of this
// build, so nothing is sent.
#include "game/services/IUserAcquisitionSDK.h"

namespace game {

class TenjinSDK final : public IUserAcquisitionSDK {
public:
    void Init() override {}
    void SendEvent(const std::string&) override {}
};

} // namespace game
