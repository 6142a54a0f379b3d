#pragma once
// The daily and offline rewards behind one interface. Both start as
// placeholders; the loading step replaces them only when the build switches
// them on.
#include <memory>

#include "game/core/ILoading.h"
#include "game/economy/ITimeReward.h"

namespace game {

class TimeRewards final : public ILoading {
public:
    static ITimeReward& Offline();
    static ITimeReward& Daily();
    engine::Routine Load() override;
    // Back to the placeholders (tests).
    static void Reset();

private:
    static std::unique_ptr<ITimeReward>& OfflineSlot();
    static std::unique_ptr<ITimeReward>& DailySlot();
};

} // namespace game
