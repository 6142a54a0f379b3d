/*
 * Keeps the registered subsystems in two lists, one that owns them and one of plain pointers in
 * the order the frame calls them.
 */
#include "engine/platform/Subsystem.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::unique_ptr<Subsystem>>& Owned() {
    static std::vector<std::unique_ptr<Subsystem>> v;
    return v;
}
std::vector<Subsystem*>& Sorted() {
    static std::vector<Subsystem*> v;
    return v;
}
} // namespace

void Subsystems::Register(std::unique_ptr<Subsystem> s) {
    Sorted().push_back(s.get());
    Owned().push_back(std::move(s));
    // Stable, so subsystems with equal Order() keep their registration order.
    std::stable_sort(Sorted().begin(), Sorted().end(), [](Subsystem* a, Subsystem* b) { return a->Order() < b->Order(); });
}

const std::vector<Subsystem*>& Subsystems::All() { return Sorted(); }

} // namespace engine
