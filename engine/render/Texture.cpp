/*
 * Turns a texture's filter and wrap settings into GL sampler state on whatever is bound to
 * GL_TEXTURE_2D, so the caller has to bind the texture first.
 */
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

namespace engine {

void Texture::ApplySampler(bool hasMips) {
    GLint mag = _filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Without mipmaps the minifying filter must not ask for a mip level, or GL treats the texture
    // as incomplete.
    GLint min = mag;
    if (hasMips) min = _filter == FilterMode::Point ? GL_NEAREST_MIPMAP_NEAREST
                       : _filter == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = _wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    _samplerDirty = false;
}

} // namespace engine
