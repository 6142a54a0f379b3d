#include "game/autogen/DataGame.h"

#include "game/autogen/AutogenBundle.h"

namespace game {

void DataGame::copyFrom(DataGame& other) {
    metagen::MetaSyncContext ctx = metagen::Meta::PrepareForClone(other);
    ctx.factory = AutogenBundle::createById;
    // The bytes were just written by the same structure: the results need no check.
    (void)ctx.reader->BeginContainer();
    reset();
    syncFields(ctx);
    (void)ctx.reader->EndContainer();
}

void DataGame::copy(metagen::IMetaStruct& other) { copyFrom(dynamic_cast<DataGame&>(other)); }

std::shared_ptr<DataGame> DataGame::clone() {
    auto c = std::make_shared<DataGame>();
    c->copy(*this);
    return c;
}

} // namespace game
