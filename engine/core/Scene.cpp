/*
 * Keeps a scene's roots in order: an index outside 0 to the size, such as the default -1, appends.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

void Scene::AddRoot(GameObject* go, int index) {
    if (index < 0 || index > static_cast<int>(_roots.size())) _roots.push_back(go);
    else _roots.insert(_roots.begin() + index, go);
}

void Scene::RemoveRoot(GameObject* go) {
    auto it = std::find(_roots.begin(), _roots.end(), go);
    if (it != _roots.end()) _roots.erase(it);
}

} // namespace engine
