/*
 * Holds three floats visited in x, y, z order, zero by default.
 */
#pragma once
// A 3D vector.
#include "game/autogen/MetaClass.h"

namespace game {

class ConfVec3 : public MetaClass<ConfVec3, metagen::BaseMetaStruct, 171493995u> {
public:
    float x;
    float y;
    float z;

    // The floats have no initializers, so this reset is what gives them values.
    ConfVec3() { ConfVec3::reset(); }

    template <class V>
    void VisitFields(V& v) {
        v.Scalar("x", x, 0.0f);
        v.Scalar("y", y, 0.0f);
        v.Scalar("z", z, 0.0f);
    }
};

} // namespace game
