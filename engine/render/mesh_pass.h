#pragma once
// Draws the scene's mesh renderers for one camera. Once a frame it gathers every visible mesh
// renderer with its placement; for each camera it keeps those in the camera's culling mask and
// view, then draws the solid ones grouped by mesh and picture (one instanced draw call a group)
// and the see-through ones after them, farthest first.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/graphics.h"
#include "engine/graphics/layer_mask.h"
#include "engine/graphics/matrix4.h"
#include "engine/graphics/mesh_data.h"
#include "engine/graphics/render_settings.h"
#include "engine/render/gl_api.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/instance_data.h"
#include "engine/render/shader_program.h"
#include "engine/render/stream_buffer.h"

namespace md {

class Engine;
class TextureStore;

// What one camera looks at, in the terms the pass needs.
struct CameraView {
    Matrix4 viewProjection;
    Vec3 position;
    LayerMask mask;
};

// The scene's one light, as the shader takes it.
struct SunLight {
    Vec3 direction = {0, -1, 0};
    Vec3 color = {0, 0, 0};  // black: no light
};

class MeshPass {
public:
    static std::unique_ptr<MeshPass> create(const GlApi& gl, std::string& problem);
    ~MeshPass();

    void gather(const Engine& engine, TextureStore& textures);
    // Into the bound framebuffer and viewport.
    void draw(const CameraView& view, const SunLight& sun, const SceneLighting& lighting, FrameStats& stats);
    size_t gatheredCount() const { return items_.size(); }

private:
    struct Item {
        const GpuMesh* mesh;
        GLuint texture;
        int layer;
        bool transparent;
        Vec3 centre;
        float radius;
        InstanceData instance;
    };
    struct Batch {
        const GpuMesh* mesh;
        GLuint texture;
        size_t first;  // in instanceData_
        GLsizei count;
    };

    MeshPass(const GlApi& gl, std::unique_ptr<ShaderProgram> program);
    const GpuMesh& upload(const std::shared_ptr<const MeshData>& mesh);
    void buildBatches(const CameraView& view);
    void setUniforms(const CameraView& view, const SunLight& sun, const SceneLighting& lighting);
    void drawBatches(GLuint instances, size_t from, size_t to, FrameStats& stats);

    const GlApi& gl_;
    std::unique_ptr<ShaderProgram> program_;
    std::map<const MeshData*, std::pair<std::shared_ptr<const MeshData>, std::unique_ptr<GpuMesh>>> meshes_;
    std::vector<Item> items_;
    // Per camera, reused between cameras and frames.
    std::vector<const Item*> visible_;
    std::vector<InstanceData> instanceData_;
    std::vector<std::unique_ptr<StreamBuffer>> instanceStreams_;  // one for each camera of a frame
    size_t camerasThisFrame_ = 0;
    std::vector<Batch> batches_;
    size_t firstTransparentBatch_ = 0;
};

}  // namespace md
