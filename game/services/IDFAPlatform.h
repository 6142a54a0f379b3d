#pragma once
#include <functional>

namespace game {

// The player's answer to the tracking-consent prompt.
enum class TrackingStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// What a platform offers for tracking consent.
class IDFAPlatform {
public:
    using RequestDelegate = std::function<void(TrackingStatus)>;
    virtual ~IDFAPlatform() = default;
    virtual void RequestTracking(RequestDelegate on_complete) = 0;
    virtual TrackingStatus GetCurrentStatus() = 0;
};

// Platforms without a consent prompt: everything is authorised at once.
class IDFAPlatformMock final : public IDFAPlatform {
public:
    void RequestTracking(RequestDelegate on_complete) override {
        if (on_complete) on_complete(TrackingStatus::Authorized);
    }
    TrackingStatus GetCurrentStatus() override { return TrackingStatus::Authorized; }
};

} // namespace game
