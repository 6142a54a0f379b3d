#pragma once
#include <memory>

#include "game/services/IDFAPlatform.h"

namespace game {

// The tracking-consent service; the platform implementation is chosen on
// first use (on every platform this game ships on today: the mock).
class IDFATracking {
public:
    static IDFAPlatform& GetPlatform() {
        if (!_impl) _impl = std::make_unique<IDFAPlatformMock>();
        return *_impl;
    }
    static void RequestTracking(IDFAPlatform::RequestDelegate on_complete) { GetPlatform().RequestTracking(std::move(on_complete)); }
    static TrackingStatus GetCurrentStatus() { return GetPlatform().GetCurrentStatus(); }
    // Replaces the platform (tests).
    static void SetPlatform(std::unique_ptr<IDFAPlatform> impl) { _impl = std::move(impl); }

private:
    static inline std::unique_ptr<IDFAPlatform> _impl;
};

} // namespace game
