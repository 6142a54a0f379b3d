/*
 * Checks a scene in two passes: first by loading it into real engine objects, then by reading the
 * same bytes as JSON into a tree of Nodes. Expander builds that tree, merging templates and
 * overrides, so components hold their final field values while references stay as written paths.
 * Check then gathers components by type through Walk and IsA, and follows the cash box reference
 * with Resolve. A failure in either reading stage ends Check at once; the structural checks after
 * them add to one list and carry on.
 */
#include "tools/LevelValidator.h"

#include <functional>
#include <memory>

#include "engine/core/ObjectLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace tools {
namespace {
using json = nlohmann::json;

// A scene object as the loader will build it, with component fields as written.
struct Node {
    std::string name;
    // Not owned; null for a root. Nodes live on the heap behind unique_ptr, so this stays valid
    // when the owning pointer is moved.
    Node* parent = nullptr;
    std::vector<json> components; // {"type": ..., fields...}
    std::vector<std::unique_ptr<Node>> children;

    std::string Path() const { return parent ? parent->Path() + "/" + name : name; }
    // With duplicate names the first child in file order wins.
    Node* Child(const std::string& n) const {
        for (auto& c : children)
            if (c->name == n) return c.get();
        return nullptr;
    }
};

// Equal names match without the registry, so a type that is not registered still matches itself.
// Matching a derived type needs both names registered.
bool IsA(const std::string& type, const std::string& base) {
    if (type == base) return true;
    const auto& reg = engine::TypeRegistry::Instance();
    const engine::TypeInfo* t = reg.Find(type);
    const engine::TypeInfo* b = reg.Find(base);
    return t && b && t->IsA(*b);
}

class Expander {
public:
    // The order matters: overrides run last, so their keys can reach components and children that
    // came from the template as well as those this instance adds.
    std::unique_ptr<Node> Expand(const json& j, Node* parent, int depth) {
        // Depth grows by one for each child level and for each template followed, so a template
        // that includes itself ends here instead of recursing forever.
        if (depth > engine::ObjectLoader::MAX_DEPTH) throw engine::DataError("objects nested too deep");
        auto node = std::make_unique<Node>();
        node->parent = parent;
        if (j.contains("template")) {
            const std::string path = j["template"].get<std::string>();
            auto bytes = engine::Resources::ReadBytes(path + ".prefab.json");
            if (!bytes) throw engine::DataError("template \"" + path + "\" not found");
            json tpl = engine::ObjectLoader::Parse(path, *bytes);
            // Replaces the blank node made above. The template's children already point to this
            // one as their parent, and moving the unique_ptr does not change its address.
            node = Expand(tpl, parent, depth + 1);
        }
        if (j.contains("name")) node->name = j["name"].get<std::string>();
        // Reached with an empty name when neither the template nor the instance gives one. Later
        // lookups can thus rely on names not being empty.
        if (node->name.empty()) node->name = "GameObject";
        for (const json& c : j.value("components", json::array())) node->components.push_back(c);
        for (const json& c : j.value("children", json::array())) node->children.push_back(Expand(c, node.get(), depth + 1));
        if (j.contains("overrides"))
            for (auto it = j["overrides"].begin(); it != j["overrides"].end(); ++it) Override(*node, it.key(), it.value());
        return node;
    }

private:
    static void Override(Node& node, const std::string& key, const json& fields) {
        Node* target = &node;
        std::string type = key;
        // A key is "Type" for the node itself or "path:Type" for a descendant. "Arm/Hand:Light"
        // splits into type "Light" and path "Arm/Hand", which steps to child "Arm" and then to its
        // child "Hand". The last colon is the divider, so the type itself cannot hold one.
        if (auto colon = key.rfind(':'); colon != std::string::npos) {
            type = key.substr(colon + 1);
            std::string rest = key.substr(0, colon);
            size_t start = 0;
            while (target && start <= rest.size()) {
                size_t slash = rest.find('/', start);
                target = target->Child(rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
            if (!target) return; // the loader reports it
        }
        for (json& c : target->components)
            if (IsA(c.value("type", std::string()), type)) {
                // Each field replaces the old value whole; nested objects are not merged. A null
                // written here makes the field count as unassigned later. The return then leaves
                // further components of a matching type untouched.
                for (auto it = fields.begin(); it != fields.end(); ++it) c[it.key()] = it.value();
                return;
            }
    }
};

// Visits a node before its children, so findings come out in file order.
void Walk(Node& n, const std::function<void(Node&)>& fn) {
    fn(n);
    for (auto& c : n.children) Walk(*c, fn);
}

// Resolves a written reference the way the loader does: "", ".", "..",
// "a/b" from the object, a leading "/" from a root of the file.
Node* Resolve(Node* from, const std::string& path, const std::vector<std::unique_ptr<Node>>& roots) {
    Node* cur = from;
    size_t start = 0;
    // For "/Store/Box" the root name is "Store" and the walk goes on at index 7, with "Box". A
    // bare "/Store" returns the root itself.
    if (!path.empty() && path[0] == '/') {
        size_t slash = path.find('/', 1);
        std::string rootName = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        cur = nullptr;
        for (auto& r : roots)
            if (r->name == rootName) cur = r.get();
        if (!cur || slash == std::string::npos) return cur;
        start = slash + 1;
    }
    // "../Box" steps to the parent, then to its child "Box". Empty parts and "." stay in place, so
    // an empty path gives back the starting object. A missing child, or ".." above a root, makes
    // the result null.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") cur = cur->parent;
        else if (!part.empty() && part != ".") cur = cur->Child(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur;
}

// The contains test must come first: indexing a const json with a missing key is undefined
// behaviour.
bool Assigned(const json& component, const std::string& field) {
    return component.contains(field) && !component[field].is_null();
}

} // namespace

LevelRequirements LevelRequirements::From(const nlohmann::json& j) {
    LevelRequirements r;
    // A missing key or a value that is not a string leaves the default in place.
    auto take = [&j](const char* key, std::string& into) {
        if (j.contains(key) && j[key].is_string()) into = j[key].get<std::string>();
    };
    take("level", r.level);
    take("cashBoxField", r.cashBoxField);
    take("cashBox", r.cashBox);
    take("character", r.character);
    take("track", r.track);
    take("path", r.path);
    take("finish", r.finish);
    take("shelf", r.shelf);
    take("patternField", r.patternField);
    take("activeProductField", r.activeProductField);
    take("inactiveProductField", r.inactiveProductField);
    return r;
}

std::vector<std::string> LevelValidator::Check(const std::string& file, std::span<const uint8_t> bytes) const {
    std::vector<std::string> problems;
    // First the real loader: unknown types, fields and references stop here.
    try {
        std::vector<engine::GameObject*> roots = engine::ObjectLoader::LoadSceneObjects(file, bytes);
        // The loaded objects only prove that the file loads. The checks below work on the JSON, so
        // these are destroyed straight away.
        for (engine::GameObject* r : roots) engine::World::DestroyImmediate(r);
    } catch (const std::exception& e) {
        problems.push_back(std::string("does not load: ") + e.what());
        return problems;
    }

    std::vector<std::unique_ptr<Node>> roots;
    try {
        json scene = engine::ObjectLoader::Parse(file, bytes);
        Expander ex;
        for (const json& o : scene["objects"]) roots.push_back(ex.Expand(o, nullptr, 0));
    } catch (const std::exception& e) {
        problems.push_back(std::string("cannot be read: ") + e.what());
        return problems;
    }

    struct Found {
        // Both pointers lead into the Node tree in roots, so no node or component may be added or
        // removed once these are collected.
        Node* node;
        const json* component;
    };
    // Yields one entry per matching component, derived types included. An object with two of them
    // appears twice, so exactlyOne counts components, not objects.
    auto all = [&roots](const std::string& type) {
        std::vector<Found> out;
        for (auto& r : roots)
            Walk(*r, [&](Node& n) {
                for (const json& c : n.components)
                    if (IsA(c.value("type", std::string()), type)) out.push_back({&n, &c});
            });
        return out;
    };
    // Returns the list even after reporting a wrong count, so callers test for size 1 before they
    // use the first entry.
    auto exactlyOne = [&](const std::string& type, const char* what) {
        auto found = all(type);
        if (found.size() != 1)
            problems.push_back("needs exactly one " + type + " (" + what + "), found " + std::to_string(found.size()));
        return found;
    };

    auto levels = exactlyOne(_req.level, "the level component");
    if (levels.size() == 1) {
        const json& c = *levels[0].component;
        if (!Assigned(c, _req.cashBoxField)) {
            problems.push_back("the " + _req.level + " on " + levels[0].node->Path() + " has no cash box assigned (" +
                               _req.cashBoxField + ")");
        } else if (const json& ref = c[_req.cashBoxField]; ref.is_object() && ref.contains("ref")) {
            Node* target = Resolve(levels[0].node, ref["ref"].get<std::string>(), roots);
            // Stays false both when the path leads nowhere and when the object it finds lacks the
            // component, so the two cases share one message.
            bool hasBox = false;
            if (target)
                for (const json& tc : target->components) hasBox = hasBox || IsA(tc.value("type", std::string()), _req.cashBox);
            if (!hasBox)
                problems.push_back("the " + _req.level + "'s cash box \"" + ref["ref"].get<std::string>() +
                                   "\" names no object with a " + _req.cashBox);
        }
    }
    exactlyOne(_req.character, "the runner");
    auto tracks = exactlyOne(_req.track, "the track");
    if (tracks.size() == 1) {
        // The path component must sit on the same object as the track; children are not searched.
        // A null "_points" has size 0 and is reported as too few.
        const json* path = nullptr;
        for (const json& c : tracks[0].node->components)
            if (IsA(c.value("type", std::string()), _req.path)) path = &c;
        if (!path) problems.push_back("the track " + tracks[0].node->Path() + " has no " + _req.path);
        else if (!path->contains("_points") || (*path)["_points"].size() < 2)
            problems.push_back("the track " + tracks[0].node->Path() + " has fewer than two points");
    }
    if (all(_req.finish).empty()) problems.push_back("has no finish trigger (" + _req.finish + ")");

    auto shelves = all(_req.shelf);
    if (shelves.empty()) problems.push_back("has no shelves (" + _req.shelf + ")");
    // Summed over all shelves, so two shelves with one product each are enough.
    int collectable = 0;
    for (const Found& s : shelves) {
        const json& c = *s.component;
        const std::string where = s.node->Path();
        // The tests run in this order so that the field is read only once it is known to exist and
        // to be a string. A shelf without a pattern adds nothing to the total.
        if (!c.contains(_req.patternField) || !c[_req.patternField].is_string() ||
            c[_req.patternField].get<std::string>().empty()) {
            problems.push_back("the shelf " + where + " has no pattern");
            continue;
        }
        const std::string pattern = c[_req.patternField].get<std::string>();
        int active = 0;
        bool inactive = false;
        // For "A- B", 'A' and 'B' make active 2, '-' sets inactive and the space counts for
        // nothing. Such a shelf adds 2 to collectable and needs both product fields assigned.
        for (char ch : pattern) {
            if (ch == '-') inactive = true;
            else if (ch != ' ') ++active;
        }
        collectable += active;
        if (active > 0 && !Assigned(c, _req.activeProductField))
            problems.push_back("the shelf " + where + " has products in its pattern but no " + _req.activeProductField);
        if (inactive && !Assigned(c, _req.inactiveProductField))
            problems.push_back("the shelf " + where + " has \"-\" in its pattern but no " + _req.inactiveProductField);
    }
    // Skipped when there are no shelves, since that has been reported already.
    if (!shelves.empty() && collectable < 2)
        problems.push_back("its shelves offer " + std::to_string(collectable) + " products, fewer than the 2 a win needs");
    return problems;
}

} // namespace tools
