#pragma once
// Product analytics of the game: progression, resource flows and ad events,
// forwarded to the analytics service chosen when the facade is first used
// (the null service in this build). Reports never fail.
#include <memory>
#include <string>

#include "game/services/IProductSDK.h"

namespace game {

class ProductStatistics {
public:
    static void Init();
    // Every location is reported in world 1.
    static void LocationEvent(EnumProductProgressStatus status, int id);
    // "world_{0:D2} - location_{1:D3}": zero-filled to at least 2 and 3 digits.
    static std::string CombineLocationName(int locationId, int worldId);
    static void ResourcesEvent(EnumProductResourcesFlow flow, const std::string& currency, float amount,
                               const std::string& itemType, const std::string& itemId);
    static void AdEvent(EnumProductAdAction adAction, EnumProductAdType adType, const std::string& adSdkName,
                        const std::string& adPlacement);

    // Puts another service in place (a real analytics SDK, or a recorder in
    // tests); returns the previous one.
    static std::unique_ptr<IProductSDK> UseSDK(std::unique_ptr<IProductSDK> sdk);

private:
    static IProductSDK& SDK();
};

} // namespace game
