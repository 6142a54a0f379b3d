#pragma once
// A model whose state lives in the save file. GameData visits the registered
// models in registration order on every load and every save, and saves at
// the end of any frame in which one of them marked itself changed.
#include "game/autogen/DataGame.h"
#include "game/persistence/PersistentChanges.h"

namespace game {

class IPersistent {
public:
    virtual ~IPersistent() = default;

    // Copy this object's state out of `data` (the local game state). Called
    // after a save file was loaded or a new state was created at start-up.
    virtual void Load(DataGame& data) = 0;

    // Write this object's state into `data`. Called on a freshly reset
    // DataGame while a save is prepared; leave what you do not own untouched.
    virtual void Save(DataGame& data) = 0;

protected:
    // Call from every operation that changes what Save writes: the game then
    // saves at the end of the frame (PersistentChanges).
    static void MarkChanged() { PersistentChanges::Mark(); }
};

} // namespace game
