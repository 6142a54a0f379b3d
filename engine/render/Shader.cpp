/*
 * Builds GL programs from the built-in sources on demand and keeps them in one process-wide cache,
 * keyed by shader kind and variant. Get and GetParts only choose the variant; Build does the
 * lookup, compiling, linking and first-time setup. The cache belongs to one GL context generation
 * and is emptied when that changes. The Set calls write to whichever program is current, so Use
 * must come before them.
 */
#include "engine/render/Shader.h"

#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/PlatformLog.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {
namespace {
// Listed in the order of ShaderUniform, because Build stores locations by index. The assert below
// checks only the count, so a swapped pair would compile and send values to the wrong uniform.
const char* UNIFORM_NAMES[] = {"uModel", "uViewProj", "uLightViewProj", "uUVTransform", "uShadowNormalBias", "uColor",
                               "uEmission", "uMainTex", "uShadowMap", "uFlags", "uLightDir", "uLightColor",
                               "uAmbientSky", "uAmbientGround", "uShadow", "uFog", "uFogColor", "uCameraPos",
                               "uCameraRight", "uCameraUp", "uProjection"};
static_assert(std::size(UNIFORM_NAMES) == static_cast<size_t>(ShaderUniform::Count));

struct Cache {
    // By kind and variant (0 plain, 1 instanced, 2 parts).
    std::map<std::pair<int, int>, std::unique_ptr<Shader>> programs;
    // Remembers builds that failed, so a broken shader is not compiled and logged again at each
    // request.
    std::map<std::pair<int, int>, bool> failed;
    uint32_t generation = 0;
};
Cache& C() {
    static Cache c;
    return c;
}

// Returns the shader's name, or 0 with the start of the driver's message in log; the fixed buffer
// cuts longer messages short. The caller deletes a shader that compiled.
unsigned Compile(GLenum stage, const std::string& source, std::string& log) {
    unsigned s = glCreateShader(stage);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

Shader* Shader::Get(ShaderKind kind, bool instanced) { return Build(kind, instanced ? 1 : 0); }

Shader* Shader::GetParts(ShaderKind kind) {
    if (!BuiltinShaders::HasPartsVariant(kind)) return nullptr;
    return Build(kind, 2);
}

Shader* Shader::Build(ShaderKind kind, int variant) {
    if (!GraphicsDevice::IsReady()) return nullptr;
    const bool instanced = variant == 1, parts = variant == 2;
    Cache& c = C();
    // Clearing the cache destroys the Shader objects, so pointers returned for the old context end
    // here. Callers should ask Get again instead of storing one across a context change.
    if (c.generation != GraphicsDevice::ContextGeneration()) {
        // Programs of a destroyed context are only forgotten.
        for (auto& [k, p] : c.programs) p->_program = 0;
        c.programs.clear();
        c.failed.clear();
        c.generation = GraphicsDevice::ContextGeneration();
    }
    auto key = std::make_pair(static_cast<int>(kind), variant);
    if (auto it = c.programs.find(key); it != c.programs.end()) return it->second.get();
    if (c.failed.count(key)) return nullptr;

    std::string header = "#version 300 es\n";
    if (instanced) header += "#define INSTANCED 1\n";
    if (parts) header += BuiltinShaders::PartsDefines();
    std::string log;
    unsigned vs = Compile(GL_VERTEX_SHADER, header + BuiltinShaders::Vertex(kind), log);
    // Only the vertex stage receives the variant defines; the fragment source is the same for all
    // three variants. It is skipped when the vertex stage failed, which keeps that stage's message
    // in log.
    unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, "#version 300 es\n" + std::string(BuiltinShaders::Fragment(kind)), log) : 0;
    unsigned program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048];
            glGetProgramInfoLog(program, sizeof buf, nullptr, buf);
            log = buf;
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A linked program no longer needs its shader objects; GL frees them once they are also
    // detached or the program is deleted.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program) {
        PlatformLog::Write(LogLevel::Error, std::string("Shader \"") + BuiltinShaders::Name(kind) +
                                                (instanced ? "\" (instanced)" : parts ? "\" (parts)" : "\"") + " failed to build: " + log);
        c.failed[key] = true;
        return nullptr;
    }
    std::unique_ptr<Shader> s(new Shader());
    s->_kind = kind;
    s->_instanced = instanced;
    s->_parts = parts;
    s->_program = program;
    s->_generation = GraphicsDevice::ContextGeneration();
    // GL gives -1 for a uniform the linked program doesn't use. Has and the Set calls test for
    // that, so callers can set values without knowing which kind uses them.
    for (size_t i = 0; i < s->_locations.size(); ++i) s->_locations[i] = glGetUniformLocation(program, UNIFORM_NAMES[i]);
    // glUniform1i writes to the program in use, so it is bound first. Sampler units are stored in
    // the program, so setting them once is enough: 0 for the main texture and 1 for the shadow
    // map, the unit ShadowMap also binds to.
    GraphicsDevice::UseProgram(program);
    if (s->Has(ShaderUniform::MainTex)) glUniform1i(s->_locations[static_cast<size_t>(ShaderUniform::MainTex)], 0);
    if (s->Has(ShaderUniform::ShadowMap)) glUniform1i(s->_locations[static_cast<size_t>(ShaderUniform::ShadowMap)], 1);
    if (parts) {
        const unsigned block = glGetUniformBlockIndex(program, "uPartsBlock");
        if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, PARTS_BLOCK_BINDING);
    }
    Shader* raw = s.get();
    c.programs[key] = std::move(s);
    return raw;
}

// Also clears the failures, so those shaders get another try.
void Shader::ForgetAll() {
    Cache& c = C();
    c.programs.clear();
    c.failed.clear();
}

Shader::~Shader() {
    // A program name means something only in the context that made it; in a later one the same
    // number could belong to another program.
    if (_program && GraphicsDevice::IsReady() && _generation == GraphicsDevice::ContextGeneration())
        glDeleteProgram(_program);
}

void Shader::Use() const { GraphicsDevice::UseProgram(_program); }

void Shader::Set(ShaderUniform u, float v) const {
    if (int l = _locations[static_cast<size_t>(u)]; l >= 0) glUniform1f(l, v);
}
void Shader::Set(ShaderUniform u, const Vector3& v) const {
    if (int l = _locations[static_cast<size_t>(u)]; l >= 0) glUniform3f(l, v.x, v.y, v.z);
}
void Shader::Set(ShaderUniform u, const Vector4& v) const {
    if (int l = _locations[static_cast<size_t>(u)]; l >= 0) glUniform4f(l, v.x, v.y, v.z, v.w);
}
void Shader::Set(ShaderUniform u, const Matrix4x4& m) const {
    if (int l = _locations[static_cast<size_t>(u)]; l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
}
void Shader::SetInt(ShaderUniform u, int v) const {
    if (int l = _locations[static_cast<size_t>(u)]; l >= 0) glUniform1i(l, v);
}

} // namespace engine
