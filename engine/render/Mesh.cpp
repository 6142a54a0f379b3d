/*
 * Keeps triangle data in memory and brings it to the GPU when it is needed. Setters check their
 * input, mark the mesh dirty and raise the revision; Bind uploads dirty data and leaves the vertex
 * array bound for the draw calls, which rely on the index count recorded at that upload. A mesh
 * with a recipe may drop its arrays after the upload, and Rebuild runs the recipe to restore them
 * before they are read or changed. Set vertices before indices, since indices are checked against
 * the vertices held at that moment.
 */
#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/core/Exceptions.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

// Clamps, then adds a half so the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives
// 255.5, cut to 255.
Color32 Color32::From(const Color& c) {
    auto b = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The generation goes along with each name because a new context can hand out the same numbers for
// other objects.
Mesh::~Mesh() {
    GraphicsDevice::DeleteVertexArray(_vao, _generation);
    GraphicsDevice::DeleteBuffer(_vbo, _generation);
    GraphicsDevice::DeleteBuffer(_ibo, _generation);
    GraphicsDevice::DeleteBuffer(_partVbo, _generation);
}

// The size check comes before any change, so a throw leaves the mesh as it was. With 65535
// vertices the highest index is 65534, which still fits in 16 bits. Old indices are kept, so
// replace them too if the new vertices are fewer.
void Mesh::SetVertices(std::vector<Vertex> vertices) {
    if (_indexFormat == IndexFormat::UInt16 && vertices.size() > 65535)
        throw InvalidOperationException("Mesh \"" + Name() + "\" has " + std::to_string(vertices.size()) +
                                        " vertices: more than 65535 need 32-bit indices");
    // A running recipe fills the mesh through these same setters; without the flag it would delete
    // itself halfway through.
    if (!_rebuilding) _recipe = nullptr;
    _vertices = std::move(vertices);
    _parts.clear(); // they named the old vertices
    RecalculateBounds();
    _dirty = true;
    ++_revision;
}

void Mesh::SetIndices(std::vector<uint32_t> indices) {
    if (indices.size() % 3 != 0)
        throw ArgumentException("Mesh \"" + Name() + "\": index count " + std::to_string(indices.size()) +
                                " is not a multiple of 3");
    for (uint32_t i : indices)
        if (i >= _vertices.size())
            throw ArgumentOutOfRangeException("indices", "Mesh \"" + Name() + "\": index " + std::to_string(i) +
                                                             " is past the " + std::to_string(_vertices.size()) +
                                                             " vertices");
    if (!_rebuilding) _recipe = nullptr;
    _indices = std::move(indices);
    _dirty = true;
    ++_revision;
}

// The vertices may have been let go, so they are rebuilt before the sizes are compared. An empty
// list is accepted and removes the parts.
void Mesh::SetPartIndices(std::vector<uint16_t> parts) {
    Rebuild();
    if (!parts.empty() && parts.size() != _vertices.size())
        throw ArgumentException("Mesh \"" + Name() + "\": " + std::to_string(parts.size()) + " part indices for " +
                                std::to_string(_vertices.size()) + " vertices");
    if (!_rebuilding) _recipe = nullptr;
    _parts = std::move(parts);
    _dirty = true;
    ++_revision;
}

void Mesh::Clear() {
    _recipe = nullptr;
    _vertices.clear();
    _indices.clear();
    _parts.clear();
    _bounds = Bounds{};
    _dirty = true;
    ++_revision;
}

// Rebuild has to come before the recipe is dropped, or data that was let go could not be made
// again. RecalculateNormals and OrientTrianglesToNormals keep the same order.
void Mesh::SetIndexFormat(IndexFormat format) {
    Rebuild();
    _recipe = nullptr;
    if (format == IndexFormat::UInt16 && _vertices.size() > 65535)
        throw InvalidOperationException("Mesh \"" + Name() + "\" has " + std::to_string(_vertices.size()) +
                                        " vertices: more than 65535 need 32-bit indices");
    _indexFormat = format;
    _dirty = true;
    ++_revision;
}

void Mesh::RecalculateBounds() {
    if (_recipe && !HoldsData()) return; // the recipe makes what the bounds were taken from
    if (_vertices.empty()) {
        _bounds = Bounds{};
        return;
    }
    Vector3 mn = _vertices[0].position, mx = mn;
    for (const Vertex& v : _vertices) {
        mn = glm::min(mn, v.position);
        mx = glm::max(mx, v.position);
    }
    _bounds = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    Rebuild();
    _recipe = nullptr;
    std::vector<Vector3> n(_vertices.size(), Vector3(0.f));
    for (size_t t = 0; t + 2 < _indices.size(); t += 3) {
        const Vector3& a = _vertices[_indices[t]].position;
        const Vector3& b = _vertices[_indices[t + 1]].position;
        const Vector3& c = _vertices[_indices[t + 2]].position;
        // The cross product is left unnormalised: its length is twice the triangle's area, which
        // gives the weighting. Right triangles with legs of 2 and 1 add vectors of length 4 and 1.
        Vector3 f = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) n[_indices[t + static_cast<size_t>(k)]] += f;
    }
    for (size_t i = 0; i < n.size(); ++i) {
        float l = glm::length(n[i]);
        // Vertices that no triangle uses, or whose sums cancel out, keep their old normal instead
        // of being divided by zero.
        if (l > 0.f) _vertices[i].normal = n[i] / l;
    }
    _dirty = true;
    ++_revision;
}

void Mesh::OrientTrianglesToNormals() {
    Rebuild();
    _recipe = nullptr;
    for (size_t t = 0; t + 2 < _indices.size(); t += 3) {
        const Vertex& a = _vertices[_indices[t]];
        const Vertex& b = _vertices[_indices[t + 1]];
        const Vertex& c = _vertices[_indices[t + 2]];
        Vector3 f = glm::cross(b.position - a.position, c.position - a.position);
        // Swapping two corners flips the winding. A triangle facing (0, -1, 0) with three upward
        // unit normals gives a dot product of -3 and is turned; a degenerate one gives 0 and
        // stays.
        if (glm::dot(f, a.normal + b.normal + c.normal) < 0.f) std::swap(_indices[t + 1], _indices[t + 2]);
    }
    _dirty = true;
    ++_revision;
}

// Call it while the mesh holds its data: the counts stored here answer VertexCount and IndexCount
// once the arrays are gone.
void Mesh::SetRecipe(std::function<void(Mesh&)> recipe) {
    _recipe = std::move(recipe);
    _recipeVertices = static_cast<int>(_vertices.size());
    _recipeIndices = static_cast<int>(_indices.size());
    if (_recipe && !GraphicsDevice::IsReady()) Release();
}

// Swapping with empty temporaries gives the memory back; clear() would keep the capacity.
void Mesh::Release() {
    std::vector<Vertex>().swap(_vertices);
    std::vector<uint32_t>().swap(_indices);
    std::vector<uint16_t>().swap(_parts);
}

// Const because the const getters call it. The _rebuilding test also stops a recipe that reads the
// mesh from starting itself again.
void Mesh::Rebuild() const {
    if (!_recipe || _rebuilding || HoldsData() || _recipeIndices == 0) return;
    // The same data again: what was uploaded stays valid, and the revision
    // stays as it was.
    auto* self = const_cast<Mesh*>(this);
    // The setters called by the recipe change these three, so they are saved and put back.
    // Otherwise merely reading Vertices() would cause another upload.
    const bool dirty = _dirty;
    const uint32_t revision = _revision;
    const Bounds bounds = _bounds;
    self->_rebuilding = true;
    try {
        _recipe(*self);
    } catch (...) {
        self->_rebuilding = false;
        throw;
    }
    self->_rebuilding = false;
    self->_dirty = dirty;
    self->_revision = revision;
    self->_bounds = bounds;
}

bool Mesh::Bind() {
    if (!GraphicsDevice::IsReady() || IndexCount() == 0) return false;
    if (_generation != GraphicsDevice::ContextGeneration()) {
        // Buffers of an older context are gone with it.
        _vao = _vbo = _ibo = _partVbo = 0;
        _vboBytes = _iboBytes = _partBytes = 0;
        _partsBound = false;
        _generation = GraphicsDevice::ContextGeneration();
        _dirty = true;
    }
    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
        // The vertex array records the index buffer binding and the attribute pointers, so it must
        // be bound before they are set.
        GraphicsDevice::BindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    } else {
        GraphicsDevice::BindVertexArray(_vao);
    }
    if (_dirty) {
        Rebuild();
        const size_t vertexBytes = _vertices.size() * sizeof(Vertex);
        const size_t indexSize = _indexFormat == IndexFormat::UInt16 ? 2 : 4;
        const size_t indexBytes = _indices.size() * indexSize;
        // Declared out here because indexData may point into it until the upload is done.
        std::vector<uint16_t> small;
        const void* indexData = _indices.data();
        if (_indexFormat == IndexFormat::UInt16) {
            small.assign(_indices.begin(), _indices.end());
            indexData = small.data();
        }
        // Streamed meshes rewrite storage that is large enough (grown by
        // doubling); the others get storage of their exact size.
        auto upload = [this](GLenum target, size_t& held, size_t bytes, const void* data) {
            if (_streamed && bytes <= held) {
                glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
                return;
            }
            if (_streamed) {
                // With 1000 bytes held, a need of 1200 reserves 2000, while a need of 3000
                // reserves exactly 3000.
                held = std::max(bytes, held * 2);
                glBufferData(target, static_cast<GLsizeiptr>(held), nullptr, GL_DYNAMIC_DRAW);
                glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
                return;
            }
            held = bytes;
            glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
        };
        // The array buffer binding is not part of the vertex array, so it is set again here; the
        // index buffer came with the bound vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        upload(GL_ARRAY_BUFFER, _vboBytes, vertexBytes, _vertices.data());
        upload(GL_ELEMENT_ARRAY_BUFFER, _iboBytes, indexBytes, indexData);
        size_t partBytes = 0;
        if (!_parts.empty()) {
            if (!_partVbo) glGenBuffers(1, &_partVbo);
            glBindBuffer(GL_ARRAY_BUFFER, _partVbo);
            partBytes = _parts.size() * sizeof(uint16_t);
            upload(GL_ARRAY_BUFFER, _partBytes, partBytes, _parts.data());
            // The pointer is set once per context: new storage keeps the buffer's name, so
            // attribute 9 goes on reading it. Part 7 arrives in the shader as 7.0.
            if (!_partsBound) {
                glEnableVertexAttribArray(9);
                glVertexAttribPointer(9, 1, GL_UNSIGNED_SHORT, GL_FALSE, sizeof(uint16_t), nullptr);
                _partsBound = true;
            }
        } else if (_partsBound) {
            glDisableVertexAttribArray(9);
            _partsBound = false;
        }
        GraphicsDevice::CountUpload(vertexBytes + indexBytes + partBytes, _streamed ? UploadKind::Merged : UploadKind::Mesh);
        // Draws use this count, since the index array itself may be released just below.
        _uploadedIndices = static_cast<int>(_indices.size());
        _dirty = false;
        if (_recipe) Release();
    }
    return true;
}

// Needs a Bind that returned true, with this vertex array still bound. A count of zero or less
// still draws once.
void Mesh::DrawBound(int instances, bool shadowPass) const {
    GLenum type = _indexFormat == IndexFormat::UInt16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    if (instances <= 1) glDrawElements(GL_TRIANGLES, _uploadedIndices, type, nullptr);
    else glDrawElementsInstanced(GL_TRIANGLES, _uploadedIndices, type, nullptr, instances);
    GraphicsDevice::CountDraw(_uploadedIndices / 3, instances < 1 ? 1 : instances, shadowPass);
}

// The count is cut to whole triangles: with 300 indices uploaded, first 290 and count 20 become
// 10, then 9. First is not rounded, so pass a multiple of 3.
void Mesh::DrawBoundRange(int first, int count, bool shadowPass) const {
    first = std::clamp(first, 0, _uploadedIndices);
    count = std::clamp(count, 0, _uploadedIndices - first) / 3 * 3;
    if (count == 0) return;
    const size_t indexSize = _indexFormat == IndexFormat::UInt16 ? 2 : 4;
    GLenum type = _indexFormat == IndexFormat::UInt16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    // The last argument is a byte offset into the index buffer: index 6 is byte 12 with 16-bit
    // indices and byte 24 with 32-bit ones.
    glDrawElements(GL_TRIANGLES, count, type, reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * indexSize));
    GraphicsDevice::CountDraw(count / 3, 1, shadowPass);
}

} // namespace engine
