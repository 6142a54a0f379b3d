#pragma once
#include <memory>

#include "game/services/IDFAPlatform.h"
#include "game/services/IDFAPlatformIOS.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace game {

// The tracking-consent service; the platform implementation is chosen on
// first use and kept: iOS asks the operating system, every other platform
// (all this game ships on today) has the mock.
class IDFATracking {
public:
    static IDFAPlatform& GetPlatform() {
        if (!_impl) {
#if defined(__APPLE__) && TARGET_OS_IOS
            _impl = std::make_unique<IDFAPlatformIOS>();
#else
            _impl = std::make_unique<IDFAPlatformMock>();
#endif
        }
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
