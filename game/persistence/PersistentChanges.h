#pragma once
// How progress follows the player: every operation of a saved model
// (inventory, progress, buffs, the time rewards) that changes what it writes
// into the save calls MarkChanged() (IPersistent) or, outside a model,
// PersistentChanges::Mark(). At the end of a frame in which anything was
// marked, G writes the save once (GameData::SaveLocal, the crash-safe write),
// so a win, a purchase, an equip, a claim or a buff upgrade survives the
// process being killed right after that frame. Pause and quit still save.
//
// A new model joins by implementing IPersistent, being registered with
// GameData at start-up, and calling MarkChanged() in each of its mutators.
// Loading a state does not mark: it only repeats what the file holds.
// Analytics and preferences are not part of the save and do not mark.
#include <cstdint>

namespace game {

class PersistentChanges {
public:
    static void Mark() {
        ++_marks;
        _pending = true;
    }
    static bool Pending() { return _pending; }
    // Whether anything was marked since the last call; clears the mark.
    static bool Take() {
        bool was = _pending;
        _pending = false;
        return was;
    }
    // Marks over the whole run (tests, diagnostics).
    static uint64_t Marks() { return _marks; }

private:
    static inline bool _pending = false;
    static inline uint64_t _marks = 0;
};

} // namespace game
