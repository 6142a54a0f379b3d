/*
 * Turns JSON into materials and keeps blend mode, draw queue and depth writing in step. A loader
 * registered at start-up parses a material file's bytes and hands the result to FromJson, which
 * begins with a default-built material and overwrites the settings the JSON names. The field codec
 * takes the same route for an inline object, but goes through the asset loader for a path. Bad
 * input ends in ctx.Fail, which throws, so a half-read material is not returned.
 */
#include "engine/render/Material.h"

#include <typeindex>

#include "engine/core/ObjectLoader.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
// The bool exists so that its initialiser runs during static initialisation and registers the
// loader without anyone calling it.
[[maybe_unused]] const bool g_kind = [] {
    Resources::RegisterKind(std::type_index(typeid(Material)), {".material.json"},
                            [](const std::string& file, std::vector<uint8_t> bytes) -> std::shared_ptr<Asset> {
                                nlohmann::json j = ObjectLoader::Parse(file, bytes);
                                LoadContext ctx(file);
                                return Material::FromJson(j, ctx);
                            });
    return true;
}();

// Maps a text to its enum value by an exact, case-sensitive match. Anything else, including a
// value that is not a string, reaches Fail, which has to throw because there is no value to return
// after it.
template <class E>
E Pick(const nlohmann::json& v, LoadContext& ctx, std::initializer_list<std::pair<const char*, E>> names) {
    if (v.is_string())
        for (auto& [n, e] : names)
            if (v.get<std::string>() == n) return e;
    // The names are joined for the message: for cull this gives "back", "front", "off".
    std::string list;
    for (auto& [n, e] : names) list += std::string(list.empty() ? "" : ", ") + "\"" + n + "\"";
    ctx.Fail("expected one of " + list);
}
} // namespace

// Copies field by field, so a field added to Material must be added here too or copies silently
// fall back to its default. The resource path comes along, so a copy still names the asset it was
// made from.
std::shared_ptr<Material> Material::Copy() const {
    auto m = std::make_shared<Material>();
    m->_shader = _shader;
    m->_color = _color;
    m->_texture = _texture;
    m->_textureScale = _textureScale;
    m->_textureOffset = _textureOffset;
    m->_emission = _emission;
    m->_vertexColors = _vertexColors;
    m->_blend = _blend;
    m->_cull = _cull;
    m->_depthWrite = _depthWrite;
    m->_renderQueue = _renderQueue;
    m->_instancing = _instancing;
    m->SetName(Name());
    m->SetResourcePath(ResourcePath());
    return m;
}

// Queue and depth writing change only when the blend crosses between opaque and transparent; going
// from alpha to additive leaves both alone. A crossing resets depth writing even if it was set by
// hand, so call SetDepthWrite after this.
void Material::SetBlend(BlendMode b) {
    bool wasTransparent = IsTransparent();
    _blend = b;
    // Follow the usual defaults unless someone chose otherwise.
    if (IsTransparent() && !wasTransparent) {
        // A queue chosen by hand survives: 2000 becomes 3000, but 2450 stays 2450.
        if (_renderQueue == QUEUE_OPAQUE) _renderQueue = QUEUE_TRANSPARENT;
        _depthWrite = false;
    } else if (!IsTransparent() && wasTransparent) {
        if (_renderQueue == QUEUE_TRANSPARENT) _renderQueue = QUEUE_OPAQUE;
        _depthWrite = true;
    }
}

// Built on the first call and then shared, so a change made through the returned pointer shows
// wherever the default is used. Take a Copy before altering it.
std::shared_ptr<Material> Material::Default() {
    static std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>();
        d->SetName("Default");
        d->SetColor({0.8f, 0.8f, 0.8f, 1.f});
        return d;
    }();
    return m;
}

// When both are written, "blend" overrides "transparent": true with "opaque" goes to alpha and
// back, ending at queue 2000 with depth writing on.
std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a material object");
    auto m = std::make_shared<Material>();
    // Blend first: it sets the defaults of depth writing and the queue.
    if (j.contains("transparent")) {
        LoadContext::Scope s(ctx, "transparent");
        bool t = false;
        FieldCodec<bool>::Read(t, j["transparent"], ctx);
        if (t) m->SetBlend(BlendMode::Alpha);
    }
    if (j.contains("blend")) {
        LoadContext::Scope s(ctx, "blend");
        m->SetBlend(Pick<BlendMode>(j["blend"], ctx, {{"opaque", BlendMode::Opaque}, {"alpha", BlendMode::Alpha},
                                                       {"additive", BlendMode::Additive},
                                                       {"premultiplied", BlendMode::Premultiplied}}));
    }
    // Explicit "depthWrite" and "renderQueue" values are read here, after the blend has set its
    // defaults, so they win over them.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& v = it.value();
        LoadContext::Scope s(ctx, k);
        if (k == "transparent" || k == "blend") continue;
        if (k == "shader") {
            m->_shader = Pick<ShaderKind>(v, ctx, {{"lit", ShaderKind::Lit}, {"unlit", ShaderKind::Unlit},
                                                   {"particles", ShaderKind::Particles}, {"ui", ShaderKind::UI}});
        } else if (k == "color") {
            FieldCodec<Color>::Read(m->_color, v, ctx);
        } else if (k == "emission") {
            FieldCodec<Color>::Read(m->_emission, v, ctx);
        } else if (k == "texture") {
            // Read through a Texture2D pointer, since the codec is chosen by that type, then
            // stored as the base Texture.
            std::shared_ptr<Texture2D> t;
            FieldCodec<std::shared_ptr<Texture2D>>::Read(t, v, ctx);
            m->_texture = t;
        } else if (k == "textureScale") {
            FieldCodec<Vector2>::Read(m->_textureScale, v, ctx);
        } else if (k == "textureOffset") {
            FieldCodec<Vector2>::Read(m->_textureOffset, v, ctx);
        } else if (k == "vertexColors") {
            FieldCodec<bool>::Read(m->_vertexColors, v, ctx);
        } else if (k == "cull") {
            m->_cull = Pick<CullMode>(v, ctx, {{"back", CullMode::Back}, {"front", CullMode::Front}, {"off", CullMode::Off}});
        } else if (k == "depthWrite") {
            FieldCodec<bool>::Read(m->_depthWrite, v, ctx);
        } else if (k == "renderQueue") {
            FieldCodec<int>::Read(m->_renderQueue, v, ctx);
        } else if (k == "instancing") {
            FieldCodec<bool>::Read(m->_instancing, v, ctx);
        } else if (k == "name") {
            std::string n;
            FieldCodec<std::string>::Read(n, v, ctx);
            m->SetName(n);
        } else {
            ctx.Fail("unknown material setting \"" + k + "\"");
        }
    }
    return m;
}

// Null clears the field. An object without "asset" builds a new material on each read, so two
// equal inline objects do not share one.
void FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& v, const nlohmann::json& j,
                                                 LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (j.is_object() && !j.contains("asset")) {
        v = Material::FromJson(j, ctx);
        return;
    }
    // An object that gets this far has an "asset" key, which makes the const lookup below valid.
    std::string path;
    if (j.is_string()) path = j.get<std::string>();
    else if (j.is_object() && j["asset"].is_string()) path = j["asset"].get<std::string>();
    else ctx.Fail("expected {\"asset\": \"resource/path\"} or a material object");
    // The cast gives null for an asset of another type, and that is reported as an error instead
    // of leaving the field empty.
    v = std::dynamic_pointer_cast<Material>(detail::LoadAssetOf(std::type_index(typeid(Material)), path, ctx));
    if (!v) ctx.Fail("asset \"" + path + "\" is not a material");
}

} // namespace engine
