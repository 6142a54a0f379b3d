/*
 * Carries a player id and name, nested in DataGame.
 */
#pragma once
// The player's identity.
#include <string>

#include "game/autogen/MetaClass.h"

namespace game {

class DataPlayer : public MetaClass<DataPlayer, metagen::IMetaStruct, 74407040u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    // Separate from DataGame's extId, which is the text account id; a new state has 0 here.
    uint32_t id;
    std::string name;

    DataPlayer() { DataPlayer::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("id", id, 0u);
        v.Scalar("name", name, "");
    }
};

} // namespace game
