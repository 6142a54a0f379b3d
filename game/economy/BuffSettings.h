#pragma once
#include <memory>
#include <vector>

#include "game/autogen/ConfGameBuffs.h"
#include "game/economy/Buff.h"

namespace game {

// The buffs that exist, built once from "@game_buffs".
class BuffSettings {
public:
    explicit BuffSettings(std::shared_ptr<ConfGameBuffs> config);
    // The first loaded buff of the type, or null.
    const Buff* TryGet(EnumBuffType type) const;
    const std::vector<Buff>& All() const { return _loadedBuffs; }

private:
    std::vector<Buff> _loadedBuffs;
};

} // namespace game
