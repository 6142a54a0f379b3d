/*
 * Wraps GL state changes around one shared DeviceState that remembers what was last set, so
 * repeated settings are skipped. That works only while state changes go through here;
 * InvalidateState marks the cache unknown after outside GL calls or a new context. A generation
 * number, raised on each context creation and destruction, lets the delete functions tell names of
 * the live context from stale ones. Drawing code reports draws and uploads to the counters, and on
 * software renderers the draw count also triggers flushes.
 */
#include "engine/render/GraphicsDevice.h"

#include <GLES3/gl3.h>

#include <string>

namespace engine {
namespace {
// Triangles a software renderer gets between flushes: a densest level's
// drawn run peaks at 1.5 GiB unflushed, about 0.7 GiB flushed this often.
constexpr int64_t SOFTWARE_FLUSH_TRIANGLES = 10000;

struct DeviceState {
    bool ready = false;
    int64_t flushTriangles = 0; // 0: never flushed mid-frame
    int64_t trianglesSinceFlush = 0;
    uint32_t generation = 1;
    RenderStats stats;
    // From here to scissor, -1 and ~0u mean unknown: no real setting equals them, so the next
    // setter call reaches GL.
    int blend = -1;
    int depthTest = -1;
    int depthWrite = -1;
    int cull = -1;
    unsigned program = ~0u;
    unsigned vao = ~0u;
    unsigned fbo = ~0u;
    unsigned textures[8] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
    int activeUnit = -1;
    int viewport[4] = {-1, -1, -1, -1};
    int scissor = -1;
    unsigned white = 0;
};
DeviceState& D() {
    static DeviceState d;
    return d;
}
// Names are unique only within a context: an old name could belong to a different object in the
// new one, so deletion needs a matching generation.
bool Live(uint32_t generation) { return D().ready && generation == D().generation; }
} // namespace

bool GraphicsDevice::IsReady() { return D().ready; }
uint32_t GraphicsDevice::ContextGeneration() { return D().generation; }

void GraphicsDevice::OnContextCreated() {
    DeviceState& d = D();
    ++d.generation;
    d.ready = true;
    // The old white texture went with its context; zero makes WhiteTexture build another on
    // demand.
    d.white = 0;
    InvalidateState();
    glFrontFace(GL_CW);
    // Rows are tightly packed: three RGB pixels take 9 bytes, which the default alignment of 4
    // would step over as 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A software renderer keeps every triangle handed to it since the last
    // flush in memory until it rasterises them: it gets them in bounded
    // batches. (A phone's tiled GPU must not be flushed mid-frame.)
    const GLubyte* renderer = glGetString(GL_RENDERER);
    const std::string name = renderer ? reinterpret_cast<const char*>(renderer) : "";
    d.flushTriangles = 0;
    d.trianglesSinceFlush = 0;
    if (name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos)
        d.flushTriangles = SOFTWARE_FLUSH_TRIANGLES;
}

void GraphicsDevice::OnContextDestroyed() {
    DeviceState& d = D();
    d.ready = false;
    ++d.generation;
    d.white = 0;
}

std::string GraphicsDevice::Describe() {
    if (!IsReady()) return "no GL context";
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + " / " + str(GL_VERSION);
}

RenderStats& GraphicsDevice::Stats() { return D().stats; }

void GraphicsDevice::CountDraw(int triangles, int instances, bool shadowPass) {
    RenderStats& s = D().stats;
    ++s.drawCalls;
    if (shadowPass) ++s.shadowDrawCalls;
    s.triangles += triangles * instances;
    if (shadowPass) s.shadowTriangles += triangles * instances;
    DeviceState& d = D();
    if (d.flushTriangles > 0) {
        // Widened before multiplying so that a large instanced draw cannot overflow int here. At
        // 300 triangles by 20 instances the first draw counts 6000 and the second reaches 12000,
        // which flushes and restarts from zero, the excess not carried over.
        d.trianglesSinceFlush += static_cast<int64_t>(triangles) * instances;
        if (d.trianglesSinceFlush >= d.flushTriangles) {
            glFlush();
            d.trianglesSinceFlush = 0;
        }
    }
}

void GraphicsDevice::CountUpload(size_t bytes, UploadKind kind) {
    D().stats.uploadedBytes += static_cast<int64_t>(bytes);
    D().stats.uploadedBy[static_cast<int>(kind)] += static_cast<int64_t>(bytes);
}

void GraphicsDevice::InvalidateState() {
    DeviceState& d = D();
    d.blend = d.depthTest = d.depthWrite = d.cull = -1;
    d.program = d.vao = d.fbo = ~0u;
    for (unsigned& t : d.textures) t = ~0u;
    d.activeUnit = -1;
    for (int& v : d.viewport) v = -1;
    d.scissor = -1;
}

void GraphicsDevice::SetBlend(BlendMode mode) {
    DeviceState& d = D();
    if (d.blend == static_cast<int>(mode)) return;
    d.blend = static_cast<int>(mode);
    switch (mode) {
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Alpha has its own factors so the target's alpha accumulates coverage: 0.5 drawn over 0
        // leaves 0.5, where the colour factors would leave 0.25.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case BlendMode::Premultiplied:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
}

void GraphicsDevice::SetDepth(bool test, bool write) {
    DeviceState& d = D();
    if (d.depthTest != static_cast<int>(test)) {
        d.depthTest = test;
        if (test) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        // Less-or-equal lets geometry drawn again at the same depth pass.
        glDepthFunc(GL_LEQUAL);
    }
    // GL writes no depth while the test is off, whatever the mask says; the mask also governs
    // depth clears, so it must be on before one.
    if (d.depthWrite != static_cast<int>(write)) {
        d.depthWrite = write;
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
}

void GraphicsDevice::SetCull(CullMode mode) {
    DeviceState& d = D();
    if (d.cull == static_cast<int>(mode)) return;
    d.cull = static_cast<int>(mode);
    if (mode == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

void GraphicsDevice::UseProgram(unsigned program) {
    DeviceState& d = D();
    if (d.program == program) return;
    d.program = program;
    glUseProgram(program);
}

void GraphicsDevice::BindTexture(int unit, unsigned texture) {
    DeviceState& d = D();
    // unit must be 0 to 7, the size of the cache. When the texture is already there the active
    // unit stays as it was, so a hit does not select the unit for later texture calls.
    if (d.textures[unit] == texture) return;
    if (d.activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        d.activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    d.textures[unit] = texture;
}

void GraphicsDevice::BindVertexArray(unsigned vao) {
    DeviceState& d = D();
    if (d.vao == vao) return;
    d.vao = vao;
    glBindVertexArray(vao);
}

void GraphicsDevice::BindFramebuffer(unsigned fbo) {
    DeviceState& d = D();
    if (d.fbo == fbo) return;
    d.fbo = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

void GraphicsDevice::SetViewport(int x, int y, int w, int h) {
    DeviceState& d = D();
    if (d.viewport[0] == x && d.viewport[1] == y && d.viewport[2] == w && d.viewport[3] == h) return;
    d.viewport[0] = x;
    d.viewport[1] = y;
    d.viewport[2] = w;
    d.viewport[3] = h;
    glViewport(x, y, w, h);
}

void GraphicsDevice::SetScissor(bool enabled, int x, int y, int w, int h) {
    DeviceState& d = D();
    if (enabled) {
        // The rectangle is not cached and is sent at each enabled call; only the on/off switch is
        // compared.
        glScissor(x, y, w, h);
        if (d.scissor != 1) glEnable(GL_SCISSOR_TEST);
    } else if (d.scissor != 0) {
        glDisable(GL_SCISSOR_TEST);
    }
    d.scissor = enabled ? 1 : 0;
}

unsigned GraphicsDevice::WhiteTexture() {
    DeviceState& d = D();
    if (d.white == 0 && d.ready) {
        const unsigned char px[4] = {255, 255, 255, 255};
        glGenTextures(1, &d.white);
        // Bound through the cache so that the cache stays true; this replaces whatever unit 0
        // held.
        BindTexture(0, d.white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return d.white;
}

void GraphicsDevice::DeleteBuffer(unsigned& id, uint32_t generation) {
    if (id && Live(generation)) glDeleteBuffers(1, &id);
    id = 0;
}

void GraphicsDevice::DeleteVertexArray(unsigned& id, uint32_t generation) {
    if (id && Live(generation)) {
        // GL may hand the same name out again; a cached copy would then make binding the new
        // object look redundant and be skipped.
        if (D().vao == id) D().vao = ~0u;
        glDeleteVertexArrays(1, &id);
    }
    id = 0;
}

void GraphicsDevice::DeleteTexture(unsigned& id, uint32_t generation) {
    if (id && Live(generation)) {
        // A texture can be bound to several units, so each matching entry is reset.
        for (unsigned& t : D().textures)
            if (t == id) t = ~0u;
        glDeleteTextures(1, &id);
    }
    id = 0;
}

void GraphicsDevice::DeleteFramebuffer(unsigned& id, uint32_t generation) {
    if (id && Live(generation)) {
        if (D().fbo == id) D().fbo = ~0u;
        glDeleteFramebuffers(1, &id);
    }
    id = 0;
}

void GraphicsDevice::DeleteRenderbuffer(unsigned& id, uint32_t generation) {
    if (id && Live(generation)) glDeleteRenderbuffers(1, &id);
    id = 0;
}

} // namespace engine
