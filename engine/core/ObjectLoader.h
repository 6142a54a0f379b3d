#pragma once
// Builds scene objects from the JSON shape shared by scenes and templates:
//   { "name", "active", "tag", "layer", "transform" | "rect", "components": [
//       { "type": "TypeName", <field>: <value>, ... } ],
//     "children": [ ... ] }
// or an object made from a template: { "template": "Resource/Path", "name",
//   "active", "transform", "overrides": { "Type" | "Child/Path:Type": { fields } },
//   "components": [...], "children": [...] }.
// Everything is built in template space (no lifecycle calls); scenes then
// move the roots into a loaded scene. A bad file raises DataError naming the
// file and the JSON pointer of the faulty value.
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Transform;
class LoadContext;

class ObjectLoader {
public:
    static constexpr int MAX_DEPTH = 64;

    // One root object from a template file.
    static GameObject* LoadTemplate(const std::string& file, std::span<const uint8_t> bytes);
    // The roots of a scene file: { "objects": [ ... ] }.
    static std::vector<GameObject*> LoadSceneObjects(const std::string& file, std::span<const uint8_t> bytes);
    static nlohmann::json Parse(const std::string& file, std::span<const uint8_t> bytes);

private:
    static GameObject* Build(const nlohmann::json& j, LoadContext& ctx, Transform* parent, int depth);
    static void ReadComponents(GameObject& go, const nlohmann::json& list, LoadContext& ctx, bool appendOnly);
};

} // namespace engine
