#pragma once
// The daily and offline rewards behind one interface. Both start as
// placeholders; the loading step replaces them only when the build switches
// them on, and hands the replacements the loaded state so they are saved
// from then on in the placeholders' place.
#include <functional>
#include <memory>

#include "game/core/ILoading.h"
#include "game/economy/ITimeReward.h"

namespace game {

class DailyReward;
class OfflineReward;

class TimeRewards final : public ILoading {
public:
    // Called after the swap with the old and the new object, so that the
    // game data registers the new one and hands it the loaded state.
    using Swap = std::function<void(ITimeReward& old, ITimeReward& replacement)>;

    static ITimeReward& Offline();
    static ITimeReward& Daily();
    // The real objects, or null while the placeholders stand.
    static OfflineReward* RealOffline();
    static DailyReward* RealDaily();

    engine::Routine Load() override;
    // Load with the switches given (Load uses the build settings).
    engine::Routine Load(bool offlineEnabled, bool dailyEnabled);
    void SetSwap(Swap swap) { _swap = std::move(swap); }
    // Back to the placeholders (tests).
    static void Reset();

private:
    static std::unique_ptr<ITimeReward>& OfflineSlot();
    static std::unique_ptr<ITimeReward>& DailySlot();
    void Replace(std::unique_ptr<ITimeReward>& slot, std::unique_ptr<ITimeReward> replacement);

    Swap _swap;
};

} // namespace game
