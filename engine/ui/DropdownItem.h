#pragma once
// One option of an open drop-down list: a click chooses it.
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Dropdown;

class DropdownItem final : public Behaviour, public IPointerClickHandler {
    ENGINE_TYPE(DropdownItem)

public:
    static void Reflect(Reflector&) {}
    void Bind(Dropdown* owner, int index);
    int Index() const { return _index; }
    void OnPointerClick(PointerEventData& e) override;

private:
    Ref<Dropdown> _owner;
    int _index = -1;
};

} // namespace engine
