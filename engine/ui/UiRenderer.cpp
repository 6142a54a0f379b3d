#include "engine/ui/UiRenderer.h"

#include "engine/platform/Screen.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/PlatformLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiShaders.h"
#include "engine/ui/UiTexture.h"

namespace engine {
namespace {


struct GlState {
    void* context = nullptr;
    uint32_t generation = 0;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
    GLint uScreen = -1, uTex = -1, uMode = -1;
    int drawCalls = 0;
    // What the buffers hold: a frame whose UI did not change uploads nothing,
    // and a changed one rewrites the storage while it fits.
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    size_t vboBytes = 0, iboBytes = 0;
};
GlState& G() {
    static GlState g;
    return g;
}

GLuint Compile(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        PlatformLog::Write(LogLevel::Error, std::string("UI shader: ") + log);
    }
    return s;
}

// Makes the program and buffers in the current context (once per context).
bool Ensure() {
    GlState& g = G();
    void* ctx = SDL_GL_GetCurrentContext();
    if (!ctx) return false;
    if (ctx != g.context) {
        // A new context: objects of an older one are gone with it.
        g = GlState{ctx, g.generation + 1};
    }
    if (g.program) return true;
    GLuint vs = Compile(GL_VERTEX_SHADER, UiShaders::Vertex()), fs = Compile(GL_FRAGMENT_SHADER, UiShaders::Fragment());
    g.program = glCreateProgram();
    glAttachShader(g.program, vs);
    glAttachShader(g.program, fs);
    glLinkProgram(g.program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(g.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        PlatformLog::Write(LogLevel::Error, "UI shader program does not link");
        return false;
    }
    g.uScreen = glGetUniformLocation(g.program, "u_screen");
    g.uTex = glGetUniformLocation(g.program, "u_tex");
    g.uMode = glGetUniformLocation(g.program, "u_mode");
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &g.white);
    glBindTexture(GL_TEXTURE_2D, g.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

GLuint Bind(UiTexture* t) {
    GlState& g = G();
    if (!t) return g.white;
    if (t->externalId) {
        GLuint id = t->externalId();
        return id ? id : g.white;
    }
    if (t->glGeneration != g.generation) {
        t->glId = 0; // made in a context that is gone
        t->uploadedRevision = 0;
    }
    if (t->glId && t->uploadedRevision == t->Revision()) return t->glId;
    if (!t->glId) glGenTextures(1, &t->glId);
    t->glGeneration = g.generation;
    glBindTexture(GL_TEXTURE_2D, t->glId);
    const bool alpha = t->Format() == UiPixelFormat::Alpha8;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (alpha) {
        // Glyphs are rasterised at the size they are drawn: no mipmaps needed.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t->Width(), t->Height(), 0, GL_RED, GL_UNSIGNED_BYTE, t->Pixels().data());
        GraphicsDevice::CountUpload(t->Pixels().size(), UploadKind::Texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    } else {
        // Pictures are drawn at many sizes (a 128-pixel icon as a 30-pixel
        // one): premultiplied, so filtering never pulls in the colour of
        // transparent pixels, and mipmapped, so shrunk pictures stay smooth.
        std::vector<uint8_t> px = t->Pixels();
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            const unsigned a = px[i + 3];
            for (size_t k = 0; k < 3; ++k) px[i + k] = uint8_t((px[i + k] * a + 127) / 255);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        GraphicsDevice::CountUpload(px.size(), UploadKind::Texture);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t->uploadedRevision = t->Revision();
    return t->glId;
}
} // namespace

namespace {
// A batch while the frame is built: its state, the screen box around what
// it holds so far, and its indices.
struct OpenBatch {
    UiBatch batch;
    Vector2 lo, hi;
    std::vector<uint32_t> indices;
};
bool Overlap(const OpenBatch& b, const Vector2& lo, const Vector2& hi) {
    return lo.x < b.hi.x && b.lo.x < hi.x && lo.y < b.hi.y && b.lo.y < hi.y;
}
// How many batches back a graphic may look for one of its texture and clip.
constexpr size_t MAX_BATCH_LOOKBACK = 24;
} // namespace

UiFrame UiRenderer::BuildFrame() {
    UiFrame f;
    UiMesh mesh;
    std::vector<OpenBatch> open;
    const std::vector<Graphic*> graphics = EventSystem::DrawList();
    for (Graphic* g : graphics)
        if (g->DrawColor().a > 0.f) g->PrepareForDraw();
    for (Graphic* g : graphics) {
        if (auto* m = g->GetComponent<Mask>(); m && m->IsActiveAndEnabled() && !m->ShowMaskGraphic()) continue;
        Color c = g->DrawColor();
        if (c.a <= 0.f) continue;
        mesh.Clear();
        g->PopulateMesh(mesh);
        if (mesh.indices.empty()) continue;
        UiTexture* tex = g->MainTexture();
        Rect clip;
        bool clipped = Mask::ClipRectFor(g->GetTransform(), clip);
        const Matrix4x4& m = g->GetTransform().LocalToWorldMatrix();
        auto base = uint32_t(f.vertices.size());
        Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const UiVertex& v : mesh.vertices) {
            Vector4 w = m * Vector4(v.position, 0.f, 1.f);
            f.vertices.push_back({{w.x, w.y}, v.uv, {v.color.r * c.r, v.color.g * c.g, v.color.b * c.b, v.color.a * c.a}});
            lo = glm::min(lo, Vector2(w.x, w.y));
            hi = glm::max(hi, Vector2(w.x, w.y));
        }
        // Drawn with the latest batch of its texture and clip when nothing
        // drawn since that batch lies under it: the picture is the same, in
        // fewer draws (icons, labels and card backs of a grid each in one).
        OpenBatch* into = nullptr;
        for (size_t k = open.size(), looked = 0; k-- > 0 && looked < MAX_BATCH_LOOKBACK; ++looked) {
            OpenBatch& b = open[k];
            if (b.batch.texture == tex && b.batch.clipped == clipped && (!clipped || b.batch.clip == clip)) {
                into = &b;
                break;
            }
            if (Overlap(b, lo, hi)) break;
        }
        if (!into) {
            open.push_back({{tex, clipped, clip, 0, 0}, lo, hi, {}});
            into = &open.back();
        }
        into->lo = glm::min(into->lo, lo);
        into->hi = glm::max(into->hi, hi);
        for (uint32_t i : mesh.indices) into->indices.push_back(base + i);
    }
    for (OpenBatch& b : open) {
        b.batch.firstIndex = uint32_t(f.indices.size());
        b.batch.indexCount = uint32_t(b.indices.size());
        f.indices.insert(f.indices.end(), b.indices.begin(), b.indices.end());
        f.batches.push_back(b.batch);
    }
    return f;
}

void UiRenderer::Draw(const UiFrame& f, int width, int height) {
    GlState& g = G();
    g.drawCalls = 0;
    if (f.batches.empty() || width <= 0 || height <= 0 || !Ensure()) return;
    // The game's area of the window (offset between side bars in a wide window).
    const GLint ox = static_cast<GLint>(Screen::Viewport().x), oy = static_cast<GLint>(Screen::Viewport().y);
    glViewport(ox, oy, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // the shader writes premultiplied colour
    glUseProgram(g.program);
    glUniform2f(g.uScreen, float(width), float(height));
    glUniform1i(g.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    auto upload = [](GLenum target, size_t& held, const void* data, size_t bytes) {
        if (bytes > held) {
            held = std::max(bytes, held * 2);
            glBufferData(target, GLsizeiptr(held), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(target, 0, GLsizeiptr(bytes), data);
        GraphicsDevice::CountUpload(bytes, UploadKind::Ui);
    };
    const size_t vertexBytes = f.vertices.size() * sizeof(UiVertex);
    if (g.vertices.size() != f.vertices.size() || std::memcmp(g.vertices.data(), f.vertices.data(), vertexBytes) != 0) {
        upload(GL_ARRAY_BUFFER, g.vboBytes, f.vertices.data(), vertexBytes);
        g.vertices = f.vertices;
    }
    const size_t indexBytes = f.indices.size() * sizeof(uint32_t);
    if (g.indices != f.indices) {
        upload(GL_ELEMENT_ARRAY_BUFFER, g.iboBytes, f.indices.data(), indexBytes);
        g.indices = f.indices;
    }
    for (const UiBatch& b : f.batches) {
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(ox + GLint(b.clip.x), oy + GLint(b.clip.y), GLsizei(std::max(0.f, b.clip.width)),
                      GLsizei(std::max(0.f, b.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        GLuint tex = Bind(b.texture);
        glBindTexture(GL_TEXTURE_2D, tex);
        const int mode = !b.texture ? 0 : b.texture->externalId ? 2 : b.texture->Format() == UiPixelFormat::Alpha8 ? 1 : 0;
        glUniform1i(g.uMode, mode);
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(b.firstIndex) * sizeof(uint32_t)));
        ++g.drawCalls;
        GraphicsDevice::CountDraw(static_cast<int>(b.indexCount / 3), 1, false); // the frame's totals
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // The scene renderer keeps a copy of the GL state; it is stale now.
    GraphicsDevice::InvalidateState();
}

void UiRenderer::RenderAll(int width, int height) {
    if (!SDL_GL_GetCurrentContext()) return;
    Draw(BuildFrame(), width, height);
}

int UiRenderer::LastDrawCalls() { return G().drawCalls; }

void UiRenderer::Release(UiTexture& t) {
    GlState& g = G();
    if (t.glId && t.glGeneration == g.generation && g.context && SDL_GL_GetCurrentContext() == g.context)
        glDeleteTextures(1, &t.glId);
    t.glId = 0;
}

} // namespace engine
