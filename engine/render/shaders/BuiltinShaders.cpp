/*
 * Holds the GLSL sources of the built-in shaders as strings and hands them out by kind, a vertex
 * and a fragment stage plus a short name. The sources carry no version line, so that has to be put
 * in front when they are compiled, followed by any variant defines. Attribute locations are fixed
 * numbers that have to match the vertex layouts set up in C++: position is 0, UV 2 and vertex
 * colour 3, while 4 and up carry per-instance data or the part index. The two stages of a kind are
 * joined by their varyings, whose names and types must be changed in both together.
 */
#include "engine/render/shaders/BuiltinShaders.h"

namespace engine {
namespace {

// Model matrix and colour come from uniforms, or per instance when
// INSTANCED is defined (the instance colour then stands in for the
// material's, so materials differing only in colour share a draw), or, when
// PARTS is defined, from a block of matrices indexed by each vertex's part
// (meshes merged from small parts keep their vertices on the GPU and only
// the parts' placements are sent again when they move); normals use M * S^-2 so non-uniform scale stays right.
const char* LIT_VS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
#ifdef INSTANCED
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aInstanceColor;
#elif defined(PARTS)
layout(location = 9) in float aPart;
layout(std140) uniform uPartsBlock { mat4 uParts[MAX_PARTS]; };
#else
uniform mat4 uModel;
#endif
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uUVTransform;
uniform float uShadowNormalBias;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vTint;
out vec4 vShadowPos;
void main() {
#ifdef INSTANCED
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vTint = aInstanceColor;
#elif defined(PARTS)
    mat4 model = uParts[int(aPart + 0.5)];
    vTint = vec4(1.0);
#else
    mat4 model = uModel;
    vTint = vec4(1.0);
#endif
    vColor = aColor;
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz), dot(model[2].xyz, model[2].xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-10))));
    vWorldPos = world.xyz;
    vNormal = n;
    vUV = aUV * uUVTransform.xy + uUVTransform.zw;
    vShadowPos = uLightViewProj * vec4(world.xyz + n * uShadowNormalBias, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Multiplies colour, texture, vertex colour and tint, then lights the result with ambient and one
// shadowed directional light. Both uColor and vTint are factors, so an instanced draw with its own
// colours needs uColor at white. The wrapped diffuse gives 0.13 for a surface edge-on to the light
// and reaches 0 at a dot product of -0.15. The roll-off turns 1.0 into about 0.93 and approaches
// 1, starting with slope 1 at 0.8 so no edge shows. Emission is added after it and is not
// compressed. With a shadow distance of 50, shadows fade from 40 and are half gone at 45.
const char* LIT_FS = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vTint;
in vec4 vShadowPos;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uFlags;        // x texture, y vertex colours, z receives shadows
uniform vec3 uLightDir;     // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uShadow;       // x strength, y texel size, z enabled, w distance they reach
uniform vec4 uFog;          // x start, y end, z enabled
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
out vec4 fragColor;

float ShadowFactor() {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float t = uShadow.y;
    float sum = 0.0;
    // 3x3 taps of a filtered comparison: soft edges without a blur pass.
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * t, p.z));
    // Fade out over the last fifth of the shadow distance instead of ending
    // at the edge of the shadow map.
    float fade = clamp((uShadow.w - distance(vWorldPos, uCameraPos)) / (0.2 * uShadow.w), 0.0, 1.0);
    return mix(1.0, sum / 9.0, uShadow.x * fade);
}

void main() {
    vec4 albedo = uColor;
    if (uFlags.x > 0.5) albedo *= texture(uMainTex, vUV);
    if (uFlags.y > 0.5) albedo *= vColor;
    albedo *= vTint;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    // Slightly wrapped diffuse keeps the unlit side from going flat.
    float ndl = clamp((dot(n, -uLightDir) + 0.15) / 1.15, 0.0, 1.0);
    float shadow = (uShadow.z > 0.5 && uFlags.z > 0.5) ? ShadowFactor() : 1.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 rgb = albedo.rgb * (ambient + uLightColor * ndl * shadow);
    // Highlights roll off instead of clipping, so a white shelf in full sun
    // keeps its shading; everything below 0.8 is left exactly as it is.
    vec3 over = max(rgb - 0.8, 0.0);
    rgb = min(rgb, 0.8) + 0.2 * (1.0 - exp(-over * 5.0)) + uEmission;
    if (uFog.z > 0.5) {
        float d = distance(vWorldPos, uCameraPos);
        float f = clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        rgb = mix(uFogColor, rgb, f);
    }
    fragColor = vec4(rgb, albedo.a);
}
)";

// Places vertices the way the lit shader does, with the same three sources for the model matrix,
// but reads no normal. Location 1 is left unused rather than closing the gap, so a mesh's vertex
// layout serves both shaders. The part index arrives as a float, and adding 0.5 before truncating
// guards against a value that lands just below the whole number.
const char* UNLIT_VS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
#ifdef INSTANCED
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aInstanceColor;
#elif defined(PARTS)
layout(location = 9) in float aPart;
layout(std140) uniform uPartsBlock { mat4 uParts[MAX_PARTS]; };
#else
uniform mat4 uModel;
#endif
uniform mat4 uViewProj;
uniform vec4 uUVTransform;
out vec3 vWorldPos;
out vec2 vUV;
out vec4 vColor;
out vec4 vTint;
void main() {
#ifdef INSTANCED
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vTint = aInstanceColor;
#elif defined(PARTS)
    mat4 model = uParts[int(aPart + 0.5)];
    vTint = vec4(1.0);
#else
    mat4 model = uModel;
    vTint = vec4(1.0);
#endif
    vColor = aColor;
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vUV = aUV * uUVTransform.xy + uUVTransform.zw;
    gl_Position = uViewProj * world;
}
)";

// Emission is added after the tint, so it is not coloured by it, and before the fog, so distance
// still hides it. The fog factor is the share of the own colour that remains: with start 10 and
// end 30, a point 20 away keeps half. The lower bound on the divisor avoids dividing by zero when
// start and end are equal.
const char* UNLIT_FS = R"(
precision highp float;
in vec3 vWorldPos;
in vec2 vUV;
in vec4 vColor;
in vec4 vTint;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uMainTex;
uniform vec4 uFlags;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec4 c = uColor;
    if (uFlags.x > 0.5) c *= texture(uMainTex, vUV);
    if (uFlags.y > 0.5) c *= vColor;
    c *= vTint;
    c.rgb += uEmission;
    if (uFog.z > 0.5) {
        float d = distance(vWorldPos, uCameraPos);
        c.rgb = mix(uFogColor, c.rgb, clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0));
    }
    fragColor = c;
}
)";

// Camera-facing quads, one instance per particle.
const char* PARTICLES_VS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 4) in vec3 aParticle;         // centre (world)
layout(location = 5) in vec4 aParticleColor;
layout(location = 6) in vec2 aSizeRotation;     // size, rotation in radians
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUV;
out vec4 vColor;
void main() {
    float c = cos(aSizeRotation.y);
    float s = sin(aSizeRotation.y);
    vec2 q = vec2(aPosition.x * c - aPosition.y * s, aPosition.x * s + aPosition.y * c) * aSizeRotation.x;
    vec3 world = aParticle.xyz + uCameraRight * q.x + uCameraUp * q.y;
    vUV = aUV;
    vColor = aParticleColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Without a texture the UV distance from the centre shapes the dot: alpha is full in the middle,
// 0.75 halfway out and 0 at the quad's edge. The corners lie beyond that, where the formula goes
// negative, hence the clamp.
const char* PARTICLES_FS = R"(
precision mediump float;
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec4 uFlags;   // x texture; without one a soft round dot
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor;
    if (uFlags.x > 0.5) {
        c *= texture(uMainTex, vUV);
    } else {
        float r = length(vUV - vec2(0.5)) * 2.0;
        c.a *= clamp(1.0 - r * r, 0.0, 1.0);
    }
    fragColor = c;
}
)";

// Screen-space quads in pixels from the bottom left; uFlags.y takes the
// alpha from the red channel (font atlases).
const char* UI_VS = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// For text the texel becomes white with the red channel as alpha, so the glyph takes its colour
// from the vertices and only its coverage from the atlas. With uFlags.x at 0 the texture is not
// sampled and the vertex colour is drawn as it is.
const char* UI_FS = R"(
precision mediump float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uFlags;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uFlags.x > 0.5) {
        vec4 t = texture(uMainTex, vUV);
        c *= uFlags.y > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t;
    }
    fragColor = c;
}
)";

// Reads only the position and the placement. The instance colour at location 8 is not declared,
// since depth does not need it, but the matrix stays at 4 to 7 as in the other instanced shaders.
const char* SHADOW_VS = R"(
layout(location = 0) in vec3 aPosition;
#ifdef INSTANCED
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
#elif defined(PARTS)
layout(location = 9) in float aPart;
layout(std140) uniform uPartsBlock { mat4 uParts[MAX_PARTS]; };
#else
uniform mat4 uModel;
#endif
uniform mat4 uViewProj;
void main() {
#ifdef INSTANCED
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
#elif defined(PARTS)
    mat4 model = uParts[int(aPart + 0.5)];
#else
    mat4 model = uModel;
#endif
    gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
}
)";

// Writes no colour; the depth of the triangle is the whole result. Nothing is discarded either, so
// a texture with transparent areas still casts the shadow of its full geometry.
const char* SHADOW_FS = R"(
precision mediump float;
void main() {}
)";

// Builds one triangle covering the whole target from the vertex number alone, so a draw of three
// vertices needs no vertex buffer. Vertices 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), which
// land at (-1, -1), (3, -1) and (-1, 3). The part outside the target is clipped, and inside it the
// UV runs from 0 to 1. A single triangle has no diagonal seam as two would.
const char* BLIT_VS = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is forced to 1, so whatever alpha the source picture holds does not reach the target.
const char* BLIT_FS = R"(
precision mediump float;
in vec2 vUV;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uMainTex, vUV).rgb, 1.0); }
)";

} // namespace

// A new kind needs a case here, in Fragment and in Name. Leaving it out of one would pair it with
// the lit shader's half, whose varyings may not match.
const char* BuiltinShaders::Vertex(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::Lit: return LIT_VS;
    case ShaderKind::Unlit: return UNLIT_VS;
    case ShaderKind::Particles: return PARTICLES_VS;
    case ShaderKind::UI: return UI_VS;
    case ShaderKind::ShadowCaster: return SHADOW_VS;
    case ShaderKind::Blit: return BLIT_VS;
    }
    // The switch has no default, so a compiler that checks enum switches can point out a kind left
    // out; a value outside the enum ends up here.
    return LIT_VS;
}

const char* BuiltinShaders::Fragment(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::Lit: return LIT_FS;
    case ShaderKind::Unlit: return UNLIT_FS;
    case ShaderKind::Particles: return PARTICLES_FS;
    case ShaderKind::UI: return UI_FS;
    case ShaderKind::ShadowCaster: return SHADOW_FS;
    case ShaderKind::Blit: return BLIT_FS;
    }
    return LIT_FS;
}

const char* BuiltinShaders::Name(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::Lit: return "lit";
    case ShaderKind::Unlit: return "unlit";
    case ShaderKind::Particles: return "particles";
    case ShaderKind::UI: return "ui";
    case ShaderKind::ShadowCaster: return "shadow";
    case ShaderKind::Blit: return "blit";
    }
    return "lit";
}

namespace BuiltinShaders {
// True for the kinds whose vertex source has a PARTS branch. The particle, UI and blit sources do
// not test the define, so it would change nothing in them.
bool HasPartsVariant(ShaderKind kind) {
    return kind == ShaderKind::Lit || kind == ShaderKind::Unlit || kind == ShaderKind::ShadowCaster;
}
const char* PartsDefines() { return "#define PARTS 1\n#define MAX_PARTS 256\n"; }
static_assert(MAX_MERGED_PARTS == 256, "PartsDefines spells the count out");
} // namespace BuiltinShaders

} // namespace engine
