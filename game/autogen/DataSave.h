#pragma once
// The saved pair: the state on this device and the one last agreed with a server.
#include <memory>

#include "game/autogen/DataGame.h"
#include "game/autogen/MetaClass.h"

namespace game {

class DataSave : public MetaClass<DataSave, metagen::IMetaStruct, 96800761u> {
public:
    static constexpr uint32_t STATIC_CLASS_ID = META_CLASS_ID;

    std::shared_ptr<DataGame> local;
    std::shared_ptr<DataGame> remote;

    DataSave() { DataSave::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Nested("local", local);
        v.Nested("remote", remote);
    }
};

} // namespace game
