/*
 * Turns the configured buffs into a list with one entry per type, searched from the front.
 */
#include "game/economy/BuffSettings.h"

#include "engine/core/Exceptions.h"
#include "game/core/Log.h"

namespace game {

BuffSettings::BuffSettings(std::shared_ptr<ConfGameBuffs> config) {
    if (!config) throw engine::ArgumentNullException("config");
    for (const ConfBuff& c : config->buffs) {
        // TryGet sees the entries added so far, so a type's second appearance throws and no
        // settings object comes into being.
        if (TryGet(c.buffType)) throw engine::InvalidOperationException("The config contains a duplicate buff.");
        _loadedBuffs.emplace_back(c);
    }
    Log::Debug(engine::Format("BuffSettings.Constructor: uploaded successfully {0}", _loadedBuffs.size()));
}

const Buff* BuffSettings::TryGet(EnumBuffType type) const {
    for (const Buff& b : _loadedBuffs)
        if (b.Type == type) return &b;
    return nullptr;
}

} // namespace game
