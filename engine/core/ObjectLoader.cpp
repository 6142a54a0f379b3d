/*
 * Turns JSON into object trees in template space. LoadTemplate and LoadSceneObjects parse the
 * bytes, have Build create each object with its children, run the context's deferred work once the
 * roots are known, and then call OnAfterLoad throughout the trees. The LoadContext goes along
 * through all steps, with a Scope for each key or index entered. Code after a Fail call relies on
 * it not returning.
 */
#include "engine/core/ObjectLoader.h"

#include <set>

#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {
namespace {
using nlohmann::json;

// Templates being expanded right now, to catch a template that contains itself.
std::set<std::string>& Expanding() {
    // Shared by all loads instead of kept in a LoadContext, since each LoadTemplate call makes a
    // context of its own.
    static std::set<std::string> s;
    return s;
}

void ReadFields(Component& c, const TypeInfo& type, const json& fields, LoadContext& ctx, bool skipType) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // In a component list "type" names the component and is not a field. Overrides carry the
        // type in their key, so they pass false.
        if (skipType && it.key() == "type") continue;
        LoadContext::Scope s(ctx, it.key());
        const FieldInfo* f = nullptr;
        const TypeInfo* owner = nullptr;
        // Searches the component's own type first and then its bases, so the most derived field of
        // a name wins.
        for (const TypeInfo* t = &type; t && !f; t = t->Base())
            for (const FieldInfo& fi : t->OwnFields())
                if (fi.name == it.key()) {
                    f = &fi;
                    owner = t;
                    break;
                }
        if (!f) ctx.Fail("unknown field \"" + it.key() + "\" of " + type.Name());
        // The field may belong to a base type, so it is read through the object as its declaring
        // type sees it.
        f->read(owner->Self(&c), it.value(), ctx);
    }
}

void ReadTransform(GameObject& go, const json& j, const char* key, LoadContext& ctx) {
    LoadContext::Scope s(ctx, key);
    if (!j.is_object()) ctx.Fail("expected an object");
    Transform& t = go.GetTransform();
    // Uses the transform's actual type, so the extra fields of a replaced transform are found too.
    ReadFields(t, t.GetType(), j, ctx, false);
}

void ReadHeader(GameObject& go, const json& j, LoadContext& ctx) {
    if (j.contains("name")) {
        LoadContext::Scope s(ctx, "name");
        if (!j["name"].is_string()) ctx.Fail("expected a text");
        go.SetName(j["name"].get<std::string>());
    }
    if (j.contains("tag")) {
        LoadContext::Scope s(ctx, "tag");
        if (!j["tag"].is_string()) ctx.Fail("expected a text");
        go.SetTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
        LoadContext::Scope s(ctx, "layer");
        const json& l = j["layer"];
        // Stays -1 for a value that is neither text nor integer, so the range test below refuses
        // that along with unknown names.
        int layer = -1;
        if (l.is_string()) layer = Layers::NameToLayer(l.get<std::string>());
        else if (l.is_number_integer()) layer = l.get<int>();
        if (layer < 0 || layer > 31) ctx.Fail("unknown layer " + l.dump());
        go.SetLayer(layer);
    }
    // The transform is replaced before any pose is read, because ReadTransform writes into
    // whichever one the object has at that moment. If both keys are present, "rect" is read last
    // and wins for shared fields.
    if (j.contains("rect")) {
        LoadContext::Scope s(ctx, "rect");
        const TypeInfo* rt = TypeRegistry::Instance().Find("RectTransform");
        if (!rt) ctx.Fail("UI objects need the RectTransform type, which is not registered");
        go.ReplaceTransform(*rt);
    }
    if (j.contains("transform")) ReadTransform(go, j["transform"], "transform", ctx);
    if (j.contains("rect")) ReadTransform(go, j["rect"], "rect", ctx);
}

// Build refuses any key not in this set, so a new key must be added here as well as handled there.
const std::set<std::string> KEYS = {"name", "active", "tag", "layer", "transform", "rect",
                                    "components", "children", "template", "overrides"};
} // namespace

json ObjectLoader::Parse(const std::string& file, std::span<const uint8_t> bytes) {
    int depth = 0;
    bool tooDeep = false;
    json::parser_callback_t limit = [&](int d, json::parse_event_t ev, json&) {
        if (ev == json::parse_event_t::object_start || ev == json::parse_event_t::array_start) {
            // Each object level costs two JSON levels, the "children" array and the object in it,
            // and field values nest further, hence the factor 4.
            if (d > 4 * MAX_DEPTH) tooDeep = true;
        }
        depth = d;
        // Returning false makes the parser drop the value but not throw, so the flag is checked
        // again after parsing.
        return !tooDeep;
    };
    json j;
    try {
        j = json::parse(bytes.begin(), bytes.end(), limit);
    } catch (const json::exception& e) { // syntax errors and out-of-range numbers alike
        throw DataError(file + ": malformed JSON: " + e.what());
    }
    if (tooDeep) throw DataError(file + ": nesting deeper than " + std::to_string(4 * MAX_DEPTH) + " levels");
    return j;
}

// Adds to the components a template copy already has; changing an existing one is done through
// "overrides".
void ObjectLoader::ReadComponents(GameObject& go, const json& list, LoadContext& ctx, bool) {
    LoadContext::Scope s(ctx, "components");
    if (!list.is_array()) ctx.Fail("expected an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
        LoadContext::Scope si(ctx, std::to_string(i));
        const json& cj = list[i];
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            ctx.Fail("expected a component {\"type\": \"TypeName\", ...}");
        std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        // A registered type that cannot be created is refused like an unknown one, before
        // AddComponent sees it.
        if (!type || !type->CanCreate()) ctx.Fail("unknown component type \"" + typeName + "\"");
        Component* c = go.AddComponent(*type);
        ReadFields(*c, *type, cj, ctx, true);
    }
}

// Makes one object with its subtree, going from the general to the particular: a template copy or
// a blank object, then header, switch, components and children. Overrides come last, so they can
// also reach components and children added just before.
GameObject* ObjectLoader::Build(const json& j, LoadContext& ctx, Transform* parent, int depth) {
    if (depth > MAX_DEPTH) ctx.Fail("objects nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    if (!j.is_object()) ctx.Fail("expected an object");
    // Checked before anything is created, so a misspelled key fails without leaving an object
    // behind.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!KEYS.count(it.key())) {
            LoadContext::Scope s(ctx, it.key());
            ctx.Fail("unknown key \"" + it.key() + "\"");
        }
    GameObject* go = nullptr;
    if (j.contains("template")) {
        LoadContext::Scope s(ctx, "template");
        if (!j["template"].is_string()) ctx.Fail("expected a resource path");
        std::string path = j["template"].get<std::string>();
        // If expanding "a" leads back to "a", its path is still in the set, and the load fails
        // here instead of recursing without end.
        if (Expanding().count(path)) ctx.Fail("template \"" + path + "\" contains itself");
        Expanding().insert(path);
        GameObject* tpl = nullptr;
        try {
            tpl = Resources::LoadTemplateOrThrow(path);
        } catch (...) {
            // The path must leave the set on failure too, or later uses of this template would be
            // reported as containing themselves.
            Expanding().erase(path);
            throw;
        }
        Expanding().erase(path);
        if (!tpl) ctx.Fail("template \"" + path + "\" not found");
        // Works on a copy, so the header, components and overrides read below do not change the
        // loaded template.
        go = InstantiateTemplate(*tpl, parent);
    } else {
        go = GameObject::CreateTemplate("GameObject");
        if (parent) go->GetTransform().SetParent(parent, false);
    }
    ReadHeader(*go, j, ctx);
    // Without this key the object keeps its template's switch, or stays on if it is new.
    if (j.contains("active")) {
        LoadContext::Scope s(ctx, "active");
        if (!j["active"].is_boolean()) ctx.Fail("expected a boolean");
        go->SetActive(j["active"].get<bool>());
    }
    if (j.contains("components")) {
        // The context's current object is put back afterwards, because Build calls itself and can
        // run while another object is being read.
        GameObject* prev = ctx.Current();
        ctx.SetCurrent(go);
        ReadComponents(*go, j["components"], ctx, false);
        ctx.SetCurrent(prev);
    }
    if (j.contains("children")) {
        LoadContext::Scope s(ctx, "children");
        if (!j["children"].is_array()) ctx.Fail("expected an array of objects");
        for (size_t i = 0; i < j["children"].size(); ++i) {
            LoadContext::Scope si(ctx, std::to_string(i));
            // The child attaches itself to the parent passed in, so the result is not needed here.
            Build(j["children"][i], ctx, &go->GetTransform(), depth + 1);
        }
    }
    if (j.contains("overrides")) {
        LoadContext::Scope s(ctx, "overrides");
        const json& ov = j["overrides"];
        if (!ov.is_object()) ctx.Fail("expected an object of overrides");
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            LoadContext::Scope si(ctx, it.key());
            std::string key = it.key();
            GameObject* target = go;
            std::string typeName = key;
            // "Image" means this object, while "Panel/Icon:Image" means the child at "Panel/Icon".
            // Splitting at the last colon lets the path itself contain colons.
            if (auto colon = key.rfind(':'); colon != std::string::npos) {
                std::string path = key.substr(0, colon);
                typeName = key.substr(colon + 1);
                Transform* t = go->GetTransform().Find(path);
                if (!t) ctx.Fail("override names no child \"" + path + "\"");
                target = &t->GetGameObject();
            }
            const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
            if (!type) ctx.Fail("unknown component type \"" + typeName + "\"");
            Component* c = nullptr;
            // Any transform type selects the one transform the object has. Other types select the
            // first component of that type or derived from it, so a second one of the same type
            // cannot be reached.
            if (type->IsA(Transform::StaticType())) c = &target->GetTransform();
            else
                for (auto& comp : target->Components())
                    if (comp->GetType().IsA(*type)) {
                        c = comp.get();
                        break;
                    }
            if (!c) ctx.Fail("the object has no " + typeName + " to override");
            if (!it.value().is_object()) ctx.Fail("expected an object of fields");
            GameObject* prev = ctx.Current();
            ctx.SetCurrent(target);
            // Fields are looked up on the component's actual type, so an override keyed by a base
            // type can still set derived fields.
            ReadFields(*c, c->GetType(), it.value(), ctx, false);
            ctx.SetCurrent(prev);
        }
    }
    return go;
}

namespace {
// Runs parents before children. Components from a nested template already had this call when they
// were copied, so OnAfterLoad must tolerate being called again.
void AfterLoad(GameObject& go) {
    for (auto& c : go.Components()) c->OnAfterLoad();
    for (Transform* t : go.GetTransform().Children()) AfterLoad(t->GetGameObject());
}
} // namespace

GameObject* ObjectLoader::LoadTemplate(const std::string& file, std::span<const uint8_t> bytes) {
    json j = Parse(file, bytes);
    LoadContext ctx(file);
    GameObject* root = nullptr;
    try {
        root = Build(j, ctx, nullptr, 0);
        // Deferred work waits until here, when the whole tree exists, including objects that come
        // later in the file.
        ctx.SetRoots({root});
        ctx.RunDeferred();
    } catch (...) {
        if (root) World::DestroyImmediate(root);
        throw;
    }
    AfterLoad(*root);
    return root;
}

// Returns the roots in file order, still in template space; placing them in a scene is left to the
// caller.
std::vector<GameObject*> ObjectLoader::LoadSceneObjects(const std::string& file, std::span<const uint8_t> bytes) {
    json j = Parse(file, bytes);
    LoadContext ctx(file);
    std::vector<GameObject*> roots;
    try {
        if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
            ctx.Fail("expected a scene {\"objects\": [ ... ]}");
        LoadContext::Scope s(ctx, "objects");
        for (size_t i = 0; i < j["objects"].size(); ++i) {
            LoadContext::Scope si(ctx, std::to_string(i));
            roots.push_back(Build(j["objects"][i], ctx, nullptr, 0));
        }
        ctx.SetRoots(roots);
        ctx.RunDeferred();
    } catch (...) {
        for (GameObject* r : roots) World::DestroyImmediate(r);
        throw;
    }
    // Starts only after the deferred work of all roots is done, so no hook runs on a half-loaded
    // scene.
    for (GameObject* r : roots) AfterLoad(*r);
    return roots;
}

} // namespace engine
