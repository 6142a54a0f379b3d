#pragma once
// The player's lasting models for the whole run, made together on first use.
#include "game/economy/Buffs.h"
#include "game/economy/Inventory.h"
#include "game/economy/PlayerProgress.h"

namespace game {

class Save {
public:
    static ::game::PlayerProgress& Progress() { return Models().progress; }
    static ::game::Inventory& Inventory() { return Models().inventory; }
    static ::game::Buffs& Buffs() { return Models().buffs; }
    // A fresh set of models (tests; a progress reset reloads them instead).
    static void Reset() { Models() = Holder{}; }

private:
    struct Holder {
        ::game::PlayerProgress progress;
        ::game::Inventory inventory;
        ::game::Buffs buffs;
    };
    static Holder& Models() {
        static Holder h;
        return h;
    }
};

} // namespace game
