/*
 * Defines how progression, resource and ad reports reach an analytics service, with enums for the
 * fixed words and strings for the free names. ProductStatistics holds one implementation and
 * forwards to it.
 */
#pragma once
// An analytics service behind ProductStatistics, and the words of its reports.
#include <string>

namespace game {

enum class EnumProductProgressStatus { START = 0, COMPLETE = 1, FAIL = 2, UNDEFINED = 3 };
enum class EnumProductResourcesFlow { SINK = 0, SOURCES = 1, UNDEFINED = 2 };
enum class EnumProductAdAction { CLICKED = 0, LOADED = 1, REQUEST = 2, SHOW = 3, FAILED_SHOW = 4, REWARD_RECEIVED = 5, UNDEFINED = 6 };
enum class EnumProductAdType { BANNER = 0, INTERSTITIAL = 1, PLAYABLE = 2, VIDEO = 3, OFFER_WALL = 4, REWARDED_VIDEO = 5, UNDEFINED = 6 };

class IProductSDK {
public:
    // Virtual because implementations are deleted through std::unique_ptr<IProductSDK>.
    virtual ~IProductSDK() = default;
    virtual void Init() = 0;
    // ProductStatistics passes a combined name here, such as "world_01 - location_007" for
    // location 7.
    virtual void AddProgressionEvent(EnumProductProgressStatus status, const std::string& progression) = 0;
    // The amount is a float, so whole numbers above 16,777,216 may lose exactness.
    virtual void AddResourcesEvent(EnumProductResourcesFlow flow, const std::string& currency, float amount,
                                   const std::string& itemType, const std::string& itemId) = 0;
    virtual void AddAdEvent(EnumProductAdAction adAction, EnumProductAdType adType, const std::string& adSdkName,
                            const std::string& adPlacement) = 0;
};

} // namespace game
