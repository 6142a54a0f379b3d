/*
 * Passes a click on one list row to its dropdown, as the index given in Bind.
 */
#include "engine/ui/DropdownItem.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Dropdown.h"

namespace engine {

ENGINE_COMPONENT(DropdownItem, Behaviour)

void DropdownItem::Bind(Dropdown* owner, int index) {
    _owner = owner;
    _index = index;
}

void DropdownItem::OnPointerClick(PointerEventData&) {
    // Without an owner the click is dropped.
    if (_owner) _owner->ChooseFromList(_index);
}

} // namespace engine
