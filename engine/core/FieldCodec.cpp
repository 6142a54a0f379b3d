/*
 * Reads references, rotations and colours from JSON and reports bad values with their place in the
 * file. The context holds the stack of keys leading to the current value; readers push a key
 * before descending, and Fail turns the stack into a DataError. Scene references take two phases:
 * ReadObjectRef hands back only the path and the starting object, while deferred work can call
 * Resolve once all objects exist. Template references are loaded at once.
 */
#include "engine/core/FieldCodec.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

namespace engine {

std::string LoadContext::Pointer() const {
    std::string p;
    for (const std::string& k : _pointer) {
        p += '/';
        for (char c : k) {
            // JSON Pointer escaping keeps a slash inside a key from looking like another level:
            // key "a/b" under "items" prints as /items/a~1b.
            if (c == '~') p += "~0";
            else if (c == '/') p += "~1";
            else p += c;
        }
    }
    return p.empty() ? "/" : p;
}

void LoadContext::Fail(const std::string& what) const { throw DataError(_file + " at " + Pointer() + ": " + what); }

void LoadContext::RunDeferred() {
    // The list is moved out first, so a callback may call Defer without disturbing this loop; work
    // added that way waits for the next RunDeferred.
    auto work = std::move(_deferred);
    _deferred.clear();
    for (auto& fn : work) fn();
}

GameObject* LoadContext::Resolve(GameObject* from, const std::string& path) const {
    if (!from) return nullptr;
    Transform* cur = &from->GetTransform();
    size_t start = 0;
    // For "/Root/Arm" the second slash is at 5, so rootName is the 4 characters "Root" and the
    // walk goes on from index 6. If roots share a name, the first one wins.
    if (!path.empty() && path[0] == '/') {
        size_t slash = path.find('/', 1);
        std::string rootName = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        cur = nullptr;
        for (GameObject* r : _roots)
            if (r->Name() == rootName) {
                cur = &r->GetTransform();
                break;
            }
        // Without a root list, the top of the starting object's own hierarchy stands in, but only
        // if its name matches.
        if (!cur && _roots.empty()) {
            Transform& root = from->GetTransform().Root();
            if (root.GetGameObject().Name() == rootName) cur = &root;
        }
        if (!cur) return nullptr;
        if (slash == std::string::npos) return &cur->GetGameObject();
        start = slash + 1;
    }
    // The <= lets an empty path or a trailing slash produce one empty part, which leaves cur where
    // it is. A step that finds nothing makes cur null and ends the walk.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") cur = cur->Parent();
        else if (!part.empty() && part != ".") cur = cur->Find(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur ? &cur->GetGameObject() : nullptr;
}

namespace detail {

const nlohmann::json& ExpectKind(const nlohmann::json& j, nlohmann::json::value_t kind, const char* what,
                                 LoadContext& ctx) {
    // This compares the exact JSON type. The library keeps signed, unsigned and floating numbers
    // apart, so numeric fields need a wider check such as the one in ReadFloat.
    if (j.type() != kind) ctx.Fail(std::string("expected ") + what);
    return j;
}

float ReadFloat(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    return j.get<float>();
}

GameObject* ReadObjectRef(const nlohmann::json& j, LoadContext& ctx, bool& isAsset, std::string& path) {
    if (j.is_object() && j.contains("asset") && j["asset"].is_string()) {
        isAsset = true;
        path = j["asset"].get<std::string>();
        GameObject* go = LoadTemplateOf(path, ctx);
        if (!go) ctx.Fail("template \"" + path + "\" not found");
        return go;
    }
    if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
        isAsset = false;
        path = j["ref"].get<std::string>();
        // This is the object to resolve from, not the target; the caller still has to follow path.
        return ctx.Current();
    }
    ctx.Fail("expected {\"ref\": \"path\"} or {\"asset\": \"resource/path\"}");
}

std::shared_ptr<Asset> LoadAssetOf(std::type_index type, const std::string& path, LoadContext& ctx) {
    auto a = Resources::LoadAsset(type, path);
    if (!a) ctx.Fail("asset \"" + path + "\" not found");
    return a;
}

GameObject* LoadTemplateOf(const std::string& path, LoadContext& ctx) {
    try {
        return Resources::LoadTemplateOrThrow(path);
    } catch (const DataError&) {
        throw;
    }
}

} // namespace detail

void FieldCodec<Quaternion>::Read(Quaternion& q, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 3) {
        Vector3 e;
        VecCodec<3>::Read(e, j, ctx);
        q = Quat::Euler(e);
    } else if (j.is_object() && j.contains("w")) {
        Vector4 v;
        VecCodec<4>::Read(v, j, ctx);
        // The glm constructor takes w first, while v holds x, y, z, w. Normalising lets the file
        // give rounded components.
        q = glm::normalize(Quaternion(v.w, v.x, v.y, v.z));
    } else {
        ctx.Fail("expected Euler angles [x, y, z] or {\"x\",\"y\",\"z\",\"w\"}");
    }
}

void FieldCodec<Color>::Read(Color& c, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The length is checked before any indexing, so s[0] and every digit pair read below
        // exist.
        if (s.size() != 7 && s.size() != 9) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        if (s[0] != '#') ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        auto hex = [&](size_t i) {
            int v = 0;
            for (size_t k = i; k < i + 2; ++k) {
                char ch = s[k];
                int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
                if (d < 0) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
                v = v * 16 + d;
            }
            return static_cast<uint8_t>(v);
        };
        // "#FF8000" gives 255, 128 and 0, with alpha 255 because there is no fourth pair.
        c = Color::FromBytes(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 255);
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so three numbers give an opaque colour. Components are stored as
        // read, with no range check.
        float v[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope s(ctx, std::to_string(i));
            v[i] = detail::ReadFloat(j[i], ctx);
        }
        c = {v[0], v[1], v[2], v[3]};
    } else {
        ctx.Fail("expected a colour \"#RRGGBB[AA]\" or [r, g, b, a]");
    }
}

} // namespace engine
