/*
 * Maps a component type and an operation name to a handler, and calls the matching handlers on an
 * object's components. Dispatch first collects its targets and then calls them, so handlers are
 * free to change the component list.
 */
#include "engine/anim/AnimationEvents.h"

#include <map>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {
namespace {
std::map<std::pair<const TypeInfo*, std::string>, AnimationEvents::Handler>& Table() {
    static std::map<std::pair<const TypeInfo*, std::string>, AnimationEvents::Handler> t;
    return t;
}
} // namespace

bool AnimationEvents::Register(const TypeInfo& type, const std::string& name, Handler handler) {
    // Keyed by the TypeInfo's address, so lookups rely on one TypeInfo object per type.
    Table()[{&type, name}] = std::move(handler);
    return true;
}

int AnimationEvents::Dispatch(GameObject& go, const std::string& name) {
    // Handlers may add or remove components, so pick the targets first.
    std::vector<std::pair<Ref<Component>, const Handler*>> targets;
    auto& table = Table();
    for (const auto& c : go.Components()) {
        for (const TypeInfo* t = &c->GetType(); t; t = t->Base()) {
            auto it = table.find({t, name});
            if (it == table.end()) continue;
            // Map elements don't move, so the handler pointer survives later registrations.
            // Stopping at the nearest type means a subclass entry replaces its base's instead of
            // adding a second call.
            targets.emplace_back(Ref<Component>(c.get()), &it->second);
            break;
        }
    }
    int called = 0;
    for (auto& [ref, handler] : targets) {
        if (!ref) continue;
        (*handler)(*ref);
        ++called;
    }
    return called;
}

} // namespace engine
