/*
 * Holds one scene's identity and root list; outside code gets read-only access, while the friend
 * classes change the list and the loaded flag.
 */
#pragma once
// A loaded scene: its name, build index and root objects in order.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, int handle) : _name(std::move(name)), _buildIndex(buildIndex), _handle(handle) {}
    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    int Handle() const { return _handle; }
    bool IsLoaded() const { return _loaded; }
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    int RootCount() const { return static_cast<int>(_roots.size()); }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class World;
    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);

    std::string _name;
    int _buildIndex;
    int _handle;
    bool _loaded = false;
    // The scene doesn't delete these objects. Unloading destroys them through World before the
    // scene itself goes.
    std::vector<GameObject*> _roots;
};

} // namespace engine
