/*
 * Joins a buff's kind with its level table and its title and icon, both nested by value, so
 * neither can be null.
 */
#pragma once
// One buff.
#include "game/autogen/ConfBuffPresenter.h"
#include "game/autogen/ConfBuffProgression.h"
#include "game/autogen/EnumBuffType.h"
#include "game/autogen/MetaClass.h"

namespace game {

class ConfBuff : public MetaClass<ConfBuff, metagen::BaseMetaStruct, 252967149u> {
public:
    EnumBuffType buffType;
    ConfBuffProgression progression;
    ConfBuffPresenter view;

    ConfBuff() { ConfBuff::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Enum("buffType", buffType, EnumBuffType::BUFF1);
        // progression is itself a ConfBase entry, so it carries its own id and strid inside the
        // buff.
        v.Nested("progression", progression);
        v.Nested("view", view);
    }
};

} // namespace game
