#pragma once
// A mesh uploaded to the GPU: vertex and index buffers in a vertex array, ready to be drawn with
// any number of instances from a shared instance buffer.
#include <memory>

#include "engine/graphics/mesh_data.h"
#include "engine/render/gl_api.h"

namespace md {

// Vertex attribute locations, shared with the lit shader.
namespace attribute {
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kUv = 2;
constexpr GLuint kModel = 3;         // 4 columns: 3..6
constexpr GLuint kNormalMatrix = 7;  // 3 columns: 7..9
constexpr GLuint kColor = 10;
constexpr GLuint kEmissive = 11;
}  // namespace attribute

class GpuMesh {
public:
    GpuMesh(const GlApi& gl, const MeshData& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    GLsizei indexCount() const { return indexCount_; }
    size_t triangleCount() const { return static_cast<size_t>(indexCount_) / 3; }
    float boundingRadius() const { return radius_; }

    // Draws `count` instances read from `instanceBuffer` from byte `offset` on.
    void draw(GLuint instanceBuffer, size_t offset, GLsizei count) const;

private:
    const GlApi& gl_;
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLsizei indexCount_ = 0;
    float radius_ = 0;
};

}  // namespace md
