#pragma once
// The analytics service of this build: every report is dropped.
#include "game/services/IProductSDK.h"

namespace game {

class NullProductSDK final : public IProductSDK {
public:
    void Init() override {}
    void AddProgressionEvent(EnumProductProgressStatus, const std::string&) override {}
    void AddResourcesEvent(EnumProductResourcesFlow, const std::string&, float, const std::string&, const std::string&) override {}
    void AddAdEvent(EnumProductAdAction, EnumProductAdType, const std::string&, const std::string&) override {}
};

} // namespace game
