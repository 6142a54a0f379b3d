// The decoded tables, not just the bytes: a bundle (seeded with the shipped
// one) is loaded and its tables handed to what the game builds from them at
// start and while playing: the level and buff settings, the level sequence
// through the tutorial, the default order and pattern rounds, the buffs'
// levels, the market, the level item rewards, the loot. Every failure these
// raise is an error the game reports; a crash, a hang or a leak is a finding.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>

#include "FuzzQuiet.h"
#include "game/autogen/AllStructures.h"
#include "game/config/ConfigResources.h"
#include "game/config/Configs.h"
#include "game/config/ConfigsLocator.h"
#include "game/economy/Buff.h"
#include "game/economy/BuffSettings.h"
#include "game/economy/LevelRewardProgression.h"
#include "game/economy/Market.h"
#include "game/economy/PlayerProgress.h"
#include "game/level/GameSettings.h"
#include "game/level/SequenceBuilder.h"

namespace {
template <class F>
void Reported(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
        // An error with its message, as the game reports it.
    }
}

// Enough wins to leave the tutorial and the default order behind and draw a
// few pattern rounds.
constexpr int LEVELS_PLAYED = 80;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzQuiet quiet;
    game::ConfigResources::SetReader([](const std::string&) { return std::nullopt; });
    game::SequenceBuilder::Seed(1);
    game::Configs configs;
    try {
        configs.Load(std::span<const uint8_t>(data, size));
    } catch (const std::exception&) {
        return 0;
    }
    game::ConfigsLocator::Set(&configs);
    Reported([&] {
        game::GameSettings::Load(configs.Get<game::ConfGameLevels>("@game_levels"), configs.Get<game::ConfGameBuffs>("@game_buffs"));
        game::DataGame fresh;
        game::PlayerProgress progress;
        progress.Load(fresh);
        for (int i = 0; i < LEVELS_PLAYED; ++i) {
            (void)progress.LevelId();
            progress.IncLevel();
        }
        game::DataGame saved;
        progress.Save(saved);
        game::PlayerProgress again;
        again.Load(saved);
        (void)again.LevelId();
    });
    Reported([&] {
        for (const game::Buff& buff : game::GameSettings::Buffs().All())
            for (int level = -1; level <= buff.MaxLevel(); ++level) (void)buff.GetLevelInfo(level);
    });
    Reported([] { game::Market market("@market/market"); });
    Reported([] {
        game::LevelRewardProgression rewards("@level_rewards/items");
        rewards.SetRandomItemReward(0.f);
        (void)rewards.GetNotBoughtItems();
    });
    for (const char* loot : {"@loot/spawn_small", "@loot/spawn_stack", "@loot/spawn_boss", "@loot/coin"})
        Reported([&] { (void)configs.Find<game::ConfBase>(loot); });
    for (int32_t i = 0; i < configs.Count(); ++i) Reported([&] { (void)configs.At(i); });
    game::ConfigsLocator::Set(nullptr);
    game::GameSettings::Reset();
    return 0;
}
