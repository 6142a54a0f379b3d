/*
 * Holds an off-screen colour texture that cameras draw into and that materials or UI then sample.
 * Settings live on the CPU side, and GL objects appear only when Ensure runs, which NativeHandle,
 * BindAsTarget and ReadPixels call first. With multisampling, drawing goes into separate
 * renderbuffers, and Resolve copies the colour into the texture before it is sampled or read back.
 * Changing size or sample count releases the GL objects, so the next use rebuilds them with empty
 * contents. The rest loads such textures from JSON, as assets of their own or inline in a field.
 */
#include "engine/render/RenderTexture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <typeindex>

#include "engine/core/Exceptions.h"
#include "engine/core/ObjectLoader.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Resources.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/UiTexture.h"

namespace engine {

// The UI texture carries no pixels and asks for the GL name through externalId, so it follows
// rebuilds after a resize or a new context. The weak pointer means the UI does not keep the render
// texture alive; once that is gone the id is 0. Width and height are copied at the time of the
// call.
std::shared_ptr<UiTexture> RenderTexture::ForUi(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return nullptr;
    auto ui = std::make_shared<UiTexture>(texture->Width(), texture->Height(), UiPixelFormat::Rgba8, std::vector<uint8_t>{});
    std::weak_ptr<RenderTexture> weak = texture;
    ui->externalId = [weak]() -> unsigned {
        auto rt = weak.lock();
        return rt ? rt->NativeHandle() : 0u;
    };
    return ui;
}
namespace {
// The initialiser runs for its side effect, registering the loader during static initialisation;
// the bool only gives it something to initialise.
[[maybe_unused]] const bool g_kind = [] {
    Resources::RegisterKind(std::type_index(typeid(RenderTexture)), {".rendertexture.json"},
                            [](const std::string& file, std::vector<uint8_t> bytes) -> std::shared_ptr<Asset> {
                                nlohmann::json j = ObjectLoader::Parse(file, bytes);
                                LoadContext ctx(file);
                                return RenderTexture::FromJson(j, ctx);
                            });
    return true;
}();
} // namespace

// Makes no GL calls, so a texture can be created before a context exists.
RenderTexture::RenderTexture(int width, int height, bool depth) : _width(width), _height(height), _depth(depth) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw ArgumentOutOfRangeException("width", "Render texture size " + std::to_string(width) + "x" +
                                                       std::to_string(height) + " is outside 1..8192");
}

RenderTexture::~RenderTexture() { Release(); }

// Each delete passes the generation the names were created under, since GL names mean nothing in
// another context. Ensure rebuilds only while _fbo is zero.
void RenderTexture::Release() {
    GraphicsDevice::DeleteFramebuffer(_fbo, _generation);
    GraphicsDevice::DeleteFramebuffer(_msaaFbo, _generation);
    GraphicsDevice::DeleteTexture(_color, _generation);
    GraphicsDevice::DeleteRenderbuffer(_depthBuffer, _generation);
    GraphicsDevice::DeleteRenderbuffer(_msaaColor, _generation);
    _unresolved = false;
}

void RenderTexture::SetAntiAliasing(int samples) {
    // Rounds down to a supported step: 6 becomes 4, 3 becomes 2, and 0 or less becomes 1.
    // Comparing after rounding means that going from 4 to 5 keeps the existing objects.
    int s = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 1;
    if (s == _samples) return;
    Release();
    _samples = s;
    // A new configuration may succeed where the old one failed, so Ensure gets another try.
    _failed = false;
}

void RenderTexture::Resize(int width, int height) {
    if (width == _width && height == _height) return;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw ArgumentOutOfRangeException("width", "Render texture size outside 1..8192");
    Release();
    _width = width;
    _height = height;
    _failed = false;
}

// Creates the GL objects if needed and returns whether they are usable. Creation leaves one of
// this texture's framebuffers bound, so callers bind the one they want afterwards.
bool RenderTexture::Ensure() {
    if (!GraphicsDevice::IsReady()) return false;
    if (_generation != GraphicsDevice::ContextGeneration()) {
        // The old names died with their context and may now belong to other objects in the new
        // one, so they are dropped without being deleted.
        _fbo = _color = _depthBuffer = _msaaFbo = _msaaColor = 0;
        _generation = GraphicsDevice::ContextGeneration();
        _failed = false;
        _unresolved = false;
    }
    if (_fbo) return true;
    // A failed setup is remembered, so it is not retried and logged on every use until the size,
    // the sample count or the context changes.
    if (_failed) return false;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The request is capped for this build only and _samples keeps it: 8 on a device that allows 4
    // gives 4.
    const int samples = std::min(_samples, std::max(1, static_cast<int>(maxSamples)));
    auto fail = [&](const char* which, GLenum status) {
        PlatformLog::Write(LogLevel::Error, "Render texture " + Name() + " is not usable as a target (" + which +
                                                " status " + std::to_string(status) + ")");
        _failed = true;
        GraphicsDevice::BindFramebuffer(0);
        Release();
        return false;
    };
    glGenTextures(1, &_color);
    GraphicsDevice::BindTexture(0, _color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampler(false);
    glGenFramebuffers(1, &_fbo);
    GraphicsDevice::BindFramebuffer(_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    // Depth belongs to whichever framebuffer is drawn into. With multisampling this one only
    // receives the resolved colour, and the depth buffer is made below with the matching sample
    // count.
    if (_depth && samples <= 1) {
        glGenRenderbuffers(1, &_depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) return fail("colour", status);
    if (samples > 1) {
        // Drawing goes here; Resolve copies it into the texture.
        glGenFramebuffers(1, &_msaaFbo);
        GraphicsDevice::BindFramebuffer(_msaaFbo);
        glGenRenderbuffers(1, &_msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaaColor);
        if (_depth) {
            glGenRenderbuffers(1, &_depthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, _width, _height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
        }
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) return fail("multisampled", status);
    }
    return true;
}

// Does nothing unless BindAsTarget has been called since the last copy. Only colour is copied;
// depth stays in the multisampled buffer. A copy leaves framebuffer 0 bound, so drawing more into
// this texture needs BindAsTarget again.
void RenderTexture::Resolve() {
    if (!_unresolved || !_msaaFbo || _generation != GraphicsDevice::ContextGeneration()) return;
    _unresolved = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The device's cached binding no longer holds.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GraphicsDevice::InvalidateState();
}

unsigned RenderTexture::NativeHandle() {
    if (!Ensure()) return 0;
    Resolve();
    if (_samplerDirty) {
        GraphicsDevice::BindTexture(0, _color);
        ApplySampler(false);
    }
    return _color;
}

bool RenderTexture::BindAsTarget() {
    if (!Ensure()) return false;
    if (_msaaFbo) {
        GraphicsDevice::BindFramebuffer(_msaaFbo);
        // Set at binding, before anything is drawn, because the draws themselves are not seen
        // here.
        _unresolved = true;
    } else {
        GraphicsDevice::BindFramebuffer(_fbo);
    }
    return true;
}

std::vector<uint8_t> RenderTexture::ReadPixels() {
    std::vector<uint8_t> out;
    if (!Ensure()) return out;
    Resolve();
    // Reads from the resolved framebuffer because glReadPixels cannot read a multisampled one. The
    // result is RGBA with the bottom row first, 4 bytes a pixel: 256x128 gives 131072 bytes. It is
    // empty when the target cannot be made.
    GraphicsDevice::BindFramebuffer(_fbo);
    out.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

std::shared_ptr<RenderTexture> RenderTexture::FromJson(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected {\"width\": w, \"height\": h}");
    int size[2] = {0, 0};
    const char* keys[2] = {"width", "height"};
    for (int k = 0; k < 2; ++k) {
        LoadContext::Scope s(ctx, keys[k]);
        if (!j.contains(keys[k]) || !j[keys[k]].is_number_integer()) ctx.Fail("expected a whole number of pixels");
        // Checked as a 64-bit value before narrowing; 4294967552 cut to 32 bits would pass as 256.
        long long v = j[keys[k]].get<long long>();
        if (v < 1 || v > 8192) ctx.Fail("must be 1..8192");
        size[k] = static_cast<int>(v);
    }
    bool depth = true;
    if (j.contains("depth")) {
        LoadContext::Scope s(ctx, "depth");
        FieldCodec<bool>::Read(depth, j["depth"], ctx);
    }
    auto rt = std::make_shared<RenderTexture>(size[0], size[1], depth);
    if (j.contains("filter")) {
        LoadContext::Scope s(ctx, "filter");
        std::string f = j["filter"].is_string() ? j["filter"].get<std::string>() : "";
        if (f == "point") rt->SetFilter(FilterMode::Point);
        else if (f == "bilinear") rt->SetFilter(FilterMode::Bilinear);
        else ctx.Fail("expected \"point\" or \"bilinear\"");
    }
    if (j.contains("antiAliasing")) {
        LoadContext::Scope s(ctx, "antiAliasing");
        int samples = 1;
        FieldCodec<int>::Read(samples, j["antiAliasing"], ctx);
        // Stricter than SetAntiAliasing: 3 in a file is an error, not rounded to 2.
        if (samples != 1 && samples != 2 && samples != 4 && samples != 8) ctx.Fail("expected 1, 2, 4 or 8 samples");
        rt->SetAntiAliasing(samples);
    }
    // Rejects misspelt keys instead of ignoring them. A new setting must be added to this list as
    // well.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "width" && it.key() != "height" && it.key() != "depth" && it.key() != "filter" &&
            it.key() != "antiAliasing") {
            LoadContext::Scope s(ctx, it.key());
            ctx.Fail("unknown render texture setting");
        }
    return rt;
}

// Null clears the field, an object without "asset" describes a new texture owned by this field,
// and a string or an "asset" object names a shared resource.
void FieldCodec<std::shared_ptr<RenderTexture>>::Read(std::shared_ptr<RenderTexture>& v, const nlohmann::json& j,
                                                      LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (j.is_object() && !j.contains("asset")) {
        v = RenderTexture::FromJson(j, ctx);
        return;
    }
    std::string path;
    if (j.is_string()) path = j.get<std::string>();
    else if (j.is_object() && j["asset"].is_string()) path = j["asset"].get<std::string>();
    else ctx.Fail("expected {\"asset\": \"resource/path\"} or {\"width\": w, \"height\": h}");
    v = std::dynamic_pointer_cast<RenderTexture>(detail::LoadAssetOf(std::type_index(typeid(RenderTexture)), path, ctx));
    if (!v) ctx.Fail("asset \"" + path + "\" is not a render texture");
}

} // namespace engine
