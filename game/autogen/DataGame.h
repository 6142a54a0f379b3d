#pragma once
// The whole game state. A reference type: it is cloned and shared.
#include <memory>
#include <string>

#include "game/autogen/DataBuffs.h"
#include "game/autogen/DataInventory.h"
#include "game/autogen/DataPlayer.h"
#include "game/autogen/DataProgress.h"
#include "game/autogen/DataTimeRewards.h"
#include "game/autogen/MetaClass.h"

namespace game {

class DataGame : public MetaClass<DataGame, metagen::BaseMetaStruct, 59245739u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    // External account id; empty when not attached to a server.
    std::string extId;
    DataPlayer player;
    DataInventory inventory;
    DataProgress progress;
    DataTimeRewards timeRewards;
    DataBuffs buffs;

    DataGame() { DataGame::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("extId", extId, "");
        v.Nested("player", player);
        v.Nested("inventory", inventory);
        v.Nested("progress", progress);
        v.Nested("timeRewards", timeRewards);
        v.Nested("buffs", buffs);
    }

    // Makes this a deep copy of `other` through a writing and a reading pass.
    void copyFrom(DataGame& other);
    // `other` must be a DataGame.
    virtual void copy(metagen::IMetaStruct& other);
    virtual std::shared_ptr<DataGame> clone();
};

} // namespace game
