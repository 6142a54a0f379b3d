/*
 * Forwards reports to one service held in a single slot and builds the location names for
 * progression reports. Access goes through Slot, so a service put in by UseSDK receives the calls
 * that follow. UseSDK does not call Init on it.
 */
#include "game/services/ProductStatistics.h"

#include <cstdlib>

#include "game/services/NullProductSDK.h"

namespace game {
namespace {
// The local static is created on first use, so the slot is ready even for a report made during
// static initialisation.
std::unique_ptr<IProductSDK>& Slot() {
    static std::unique_ptr<IProductSDK> sdk = std::make_unique<NullProductSDK>();
    return sdk;
}

// Decimal, zero-filled to a minimum width after the sign (as "D<width>").
std::string Padded(int value, size_t width) {
    // Widened first, because the absolute value of the smallest int does not fit an int.
    const long long v = value;
    std::string digits = std::to_string(std::llabs(v));
    // At width 3, 7 becomes 007 and -7 becomes -007, while 1234 keeps its four digits.
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}
} // namespace

IProductSDK& ProductStatistics::SDK() { return *Slot(); }

void ProductStatistics::Init() { SDK().Init(); }

void ProductStatistics::LocationEvent(EnumProductProgressStatus status, int id) {
    SDK().AddProgressionEvent(status, CombineLocationName(id, 1));
}

std::string ProductStatistics::CombineLocationName(int locationId, int worldId) {
    return "world_" + Padded(worldId, 2) + " - location_" + Padded(locationId, 3);
}

void ProductStatistics::ResourcesEvent(EnumProductResourcesFlow flow, const std::string& currency, float amount,
                                       const std::string& itemType, const std::string& itemId) {
    SDK().AddResourcesEvent(flow, currency, amount, itemType, itemId);
}

void ProductStatistics::AdEvent(EnumProductAdAction adAction, EnumProductAdType adType, const std::string& adSdkName,
                                const std::string& adPlacement) {
    SDK().AddAdEvent(adAction, adType, adSdkName, adPlacement);
}

std::unique_ptr<IProductSDK> ProductStatistics::UseSDK(std::unique_ptr<IProductSDK> sdk) {
    std::unique_ptr<IProductSDK> old = std::move(Slot());
    // Null puts the null service back, so SDK() can dereference the slot without a check.
    Slot() = sdk ? std::move(sdk) : std::make_unique<NullProductSDK>();
    return old;
}

} // namespace game
