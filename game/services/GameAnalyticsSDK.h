#pragma once
// The analytics service over the GameAnalytics SDK; the SDK is not part of
// this build, so every report is dropped here too.
#include "game/services/IProductSDK.h"

namespace game::ProductSDK {

class GameAnalyticsSDK final : public IProductSDK {
public:
    void Init() override {}
    void AddProgressionEvent(EnumProductProgressStatus, const std::string&) override {}
    void AddResourcesEvent(EnumProductResourcesFlow, const std::string&, float, const std::string&, const std::string&) override {}
    void AddAdEvent(EnumProductAdAction, EnumProductAdType, const std::string&, const std::string&) override {}
};

} // namespace game::ProductSDK
