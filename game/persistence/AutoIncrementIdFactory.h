#pragma once
// A counter of ids; 0 stands for "no id", so the first id handed out is 1.
#include <cstdint>

namespace game {

class AutoIncrementIdFactory {
public:
    uint32_t NextId() { return ++_currentID; }
    uint32_t PeekId() const { return _currentID; }
    // Makes sure later ids do not collide with one already in use.
    void Recognize(uint32_t existing_id) {
        if (existing_id > _currentID) _currentID = existing_id;
    }
    void Reset() { _currentID = 0; }

private:
    uint32_t _currentID = 0;
};

} // namespace game
