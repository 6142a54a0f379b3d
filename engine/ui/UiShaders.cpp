/*
 * Hands out the two GLSL ES 3.00 sources that draw UI geometry. The vertex stage maps pixel
 * positions to clip space, and the fragment stage multiplies the texture by the premultiplied
 * vertex colour in one of three ways picked by u_mode.
 */
#include "engine/ui/UiShaders.h"

namespace engine::UiShaders {

const char* Vertex() {
    // The string opens directly with #version, because GLSL ES 3.00 allows nothing before that
    // directive, not even a newline.
    return R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = vec2(a_uv.x, 1.0 - a_uv.y);
    v_color = a_color;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

const char* Fragment() {
    return R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform int u_mode; // 0 premultiplied pictures, 1 glyph coverage, 2 straight-alpha textures of others
out vec4 o_color;
void main() {
    // Textures of others are GL-drawn, bottom row first.
    vec4 t = texture(u_tex, u_mode == 2 ? vec2(v_uv.x, 1.0 - v_uv.y) : v_uv);
    vec4 c = vec4(v_color.rgb * v_color.a, v_color.a);
    if (u_mode == 1) o_color = c * t.r;
    else if (u_mode == 2) o_color = vec4(t.rgb * t.a, t.a) * c;
    else o_color = t * c;
}
)";
}

} // namespace engine::UiShaders
