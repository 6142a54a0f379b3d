/*
 * Collects quads in one shared batch and draws them when the state they need changes, or on Flush
 * or End. Begin sets the projection and empties the batch, so quads left unflushed before it are
 * lost. AddQuad compares the incoming texture, mode and clip with those of the waiting quads and
 * flushes on a difference, which keeps the drawing order equal to the order of the calls. The
 * single static batch has no locking, and its GL work needs the thread that owns the context.
 */
#include "engine/render/UiBatch.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;
};
// Two Vector2 and four colour bytes make 8 + 8 + 4 = 20 with no padding.
static_assert(sizeof(UiVertex) == 20);

// The clip fields describe the quads already waiting, the pending ones what SetClip last asked
// for. Keeping them apart lets a clip change with no quad after it cost no draw call.
struct Batch {
    std::vector<UiVertex> vertices;
    Texture* texture = nullptr;
    bool alphaFromRed = false;
    bool clip = false;
    Vector4 clipRect{0.f};
    Vector4 pendingClip{0.f};
    bool pendingClipOn = false;
    Matrix4x4 projection{1.f};
    int width = 0, height = 0;
    unsigned vao = 0, vbo = 0, ibo = 0;
    uint32_t generation = 0;
    size_t indexQuads = 0;
};
Batch& B() {
    static Batch b;
    return b;
}

// Leaves the vertex array and vertex buffer bound for the upload that follows in Flush, with
// indices for at least this many quads.
void EnsureBuffers(size_t quads) {
    Batch& b = B();
    if (b.generation != GraphicsDevice::ContextGeneration()) {
        // Names from an earlier context mean nothing in this one. The index count goes back to 0
        // with them, so the new index buffer gets filled.
        b.vao = b.vbo = b.ibo = 0;
        b.indexQuads = 0;
        b.generation = GraphicsDevice::ContextGeneration();
    }
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
        // The vertex array records the index buffer binding and the attribute pointers, so it must
        // be bound before they are set.
        GraphicsDevice::BindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(3);
        // GL_TRUE scales the bytes 0..255 to 0..1 for the shader.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    }
    GraphicsDevice::BindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    if (quads > b.indexQuads) {
        // At least doubling keeps refills rare: with room for 100 quads, a request for 101 makes
        // room for 200. The indices follow a fixed pattern, so smaller batches reuse the start of
        // the buffer.
        size_t n = std::max(quads, b.indexQuads * 2);
        std::vector<uint32_t> idx;
        idx.reserve(n * 6);
        // Each quad is two triangles sharing the diagonal from corner 0 to corner 2; quad 1 gives
        // 4, 5, 6 and 4, 6, 7.
        for (uint32_t q = 0; q < n; ++q)
            idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
        GraphicsDevice::CountUpload(idx.size() * 4, UploadKind::Ui);
        b.indexQuads = n;
    }
}
} // namespace

void UiBatch::Begin(int width, int height) {
    Batch& b = B();
    b.vertices.clear();
    b.width = width;
    b.height = height;
    b.projection = glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f);
    b.clip = b.pendingClipOn = false;
}

void UiBatch::AddQuad(const Vector2 corners[4], const Vector2 uvs[4], const Color& color, Texture* texture,
                      bool alphaFromRed) {
    Batch& b = B();
    // The flush has to come before the fields below are overwritten, since it draws with them.
    // Clip rectangles are compared only while clipping is on, so a stale one does not split a
    // batch.
    if (!b.vertices.empty() &&
        (texture != b.texture || alphaFromRed != b.alphaFromRed || b.pendingClipOn != b.clip ||
         (b.clip && b.pendingClip != b.clipRect)))
        Flush();
    b.texture = texture;
    b.alphaFromRed = alphaFromRed;
    b.clip = b.pendingClipOn;
    b.clipRect = b.pendingClip;
    Color32 c = Color32::From(color);
    for (int i = 0; i < 4; ++i) b.vertices.push_back({corners[i], uvs[i], c});
}

void UiBatch::AddRect(const Vector4& r, const Vector4& uv, const Color& color, Texture* texture, bool alphaFromRed) {
    const Vector2 corners[4] = {{r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}, {r.x, r.y + r.w}};
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.z, uv.y}, {uv.x + uv.z, uv.y + uv.w}, {uv.x, uv.y + uv.w}};
    AddQuad(corners, uvs, color, texture, alphaFromRed);
}

void UiBatch::SetClip(const Vector4& rect) {
    B().pendingClip = rect;
    B().pendingClipOn = true;
}

void UiBatch::ClearClip() { B().pendingClipOn = false; }

void UiBatch::Flush() {
    Batch& b = B();
    if (b.vertices.empty()) return;
    const Shader* sh = GraphicsDevice::IsReady() ? Shader::Get(ShaderKind::UI) : nullptr;
    // With no context or shader the quads are dropped, so they do not pile up from frame to frame.
    if (!sh) {
        b.vertices.clear();
        return;
    }
    size_t quads = b.vertices.size() / 4;
    EnsureBuffers(quads);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(UiVertex)), b.vertices.data(),
                 GL_STREAM_DRAW);
    GraphicsDevice::CountUpload(b.vertices.size() * sizeof(UiVertex), UploadKind::Ui);
    sh->Use();
    sh->Set(ShaderUniform::Projection, b.projection);
    // NativeHandle may bind the texture itself while refreshing it, so it is asked before the
    // binding for the draw. A result of 0 puts the white texture in its place and clears the first
    // flag, leaving the plain colour.
    unsigned tex = b.texture ? b.texture->NativeHandle() : 0;
    GraphicsDevice::BindTexture(0, tex ? tex : GraphicsDevice::WhiteTexture());
    sh->Set(ShaderUniform::Flags, Vector4(tex ? 1.f : 0.f, b.alphaFromRed ? 1.f : 0.f, 0.f, 0.f));
    GraphicsDevice::SetBlend(BlendMode::Alpha);
    GraphicsDevice::SetDepth(false, false);
    GraphicsDevice::SetCull(CullMode::Off);
    if (b.clip)
        GraphicsDevice::SetScissor(true, static_cast<int>(b.clipRect.x), static_cast<int>(b.clipRect.y),
                                   static_cast<int>(b.clipRect.z), static_cast<int>(b.clipRect.w));
    else
        GraphicsDevice::SetScissor(false);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    GraphicsDevice::CountDraw(static_cast<int>(quads * 2), 1, false);
    // The scissor is switched off again so that it does not cut whatever is drawn next.
    GraphicsDevice::SetScissor(false);
    b.vertices.clear();
}

void UiBatch::End() {
    // The waiting quads are drawn with their own clip before the pending one is dropped.
    Flush();
    B().pendingClipOn = false;
}

} // namespace engine
