/*
 * Copies a mesh into GPU buffers once, then draws it with per-instance data from a buffer the
 * caller owns. The constructor records the vertex layout and the index buffer in the vertex array,
 * and switches on the instance attributes without giving them a source. draw() must supply that
 * source on each call, because the buffer and offset change from batch to batch.
 */
#include "engine/render/gpu_mesh.h"

#include <cstddef>
#include <vector>

#include "engine/render/instance_data.h"

namespace md {
namespace {

const void* byteOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GpuMesh::GpuMesh(const GlApi& gl, const MeshData& mesh) : gl_(gl), radius_(mesh.boundingRadius()) {
    std::vector<float> interleaved;
    interleaved.reserve(mesh.vertexCount() * 8);
    for (size_t i = 0; i < mesh.vertexCount(); ++i) {
        Vec3 p = mesh.positions[i];
        // Normals and texture coordinates may be fewer than positions; the gaps are filled so each
        // vertex still takes eight floats.
        Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3::up();
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    indexCount_ = static_cast<GLsizei>(mesh.indices.size());
    gl.GenVertexArrays(1, &vao_);
    gl.BindVertexArray(vao_);
    gl.GenBuffers(1, &vertices_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertices_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                  GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    gl.EnableVertexAttribArray(attribute::kPosition);
    gl.VertexAttribPointer(attribute::kPosition, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(0));
    gl.EnableVertexAttribArray(attribute::kNormal);
    gl.VertexAttribPointer(attribute::kNormal, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(3 * sizeof(float)));
    gl.EnableVertexAttribArray(attribute::kUv);
    gl.VertexAttribPointer(attribute::kUv, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(6 * sizeof(float)));
    // Locations 3 to 11 step once per instance instead of once per vertex. The vertex array keeps
    // this setting, so draw() only sets pointers.
    for (GLuint a = attribute::kModel; a <= attribute::kEmissive; ++a) {
        gl.EnableVertexAttribArray(a);
        gl.VertexAttribDivisor(a, 1);
    }
    gl.GenBuffers(1, &indices_);
    // The vertex array remembers this binding, so it has to be bound here and released only
    // afterwards.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                  mesh.indices.data(), GL_STATIC_DRAW);
    gl.BindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    gl_.DeleteBuffers(1, &indices_);
    gl_.DeleteBuffers(1, &vertices_);
    gl_.DeleteVertexArrays(1, &vao_);
}

void GpuMesh::draw(GLuint instanceBuffer, size_t offset, GLsizei count) const {
    gl_.BindVertexArray(vao_);
    // Each pointer call below captures the buffer bound at that moment, so this comes first.
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        gl_.VertexAttribPointer(attribute::kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                                byteOffset(offset + offsetof(InstanceData, model) + c * 4 * sizeof(float)));
    // A matrix takes one location per column. With offset 0, column 2 starts at byte 64 + 2 * 3 *
    // 4 = 88, after the 64 bytes of the model matrix.
    for (GLuint c = 0; c < 3; ++c)
        gl_.VertexAttribPointer(attribute::kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                                byteOffset(offset + offsetof(InstanceData, normalMatrix) + c * 3 * sizeof(float)));
    gl_.VertexAttribPointer(attribute::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                            byteOffset(offset + offsetof(InstanceData, color)));
    gl_.VertexAttribPointer(attribute::kEmissive, 3, GL_FLOAT, GL_FALSE, stride,
                            byteOffset(offset + offsetof(InstanceData, emissive)));
    // The null pointer means byte 0 of the vertex array's index buffer.
    gl_.DrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace md
