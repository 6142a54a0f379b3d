#pragma once
#include "game/core/ILoader.h"

namespace game {

// Stands in when the loading scene is absent: each Load waits one frame and
// does not run the target's load step; Close does nothing.
class NullLoader final : public ILoader {
public:
    engine::Routine Load(ILoading* target, float progress) override;
    void Close() override {}
};

} // namespace game
