#pragma once
// The attribution service of this build: nothing is sent.
#include "game/services/IUserAcquisitionSDK.h"

namespace game {

class NullUserAcquisitionSDK final : public IUserAcquisitionSDK {
public:
    void Init() override {}
    void SendEvent(const std::string&) override {}
};

} // namespace game
