/*
 * Turns the scene's mesh renderers into a flat list of items, then for each camera into sorted
 * batches and instanced draw calls. gather() has to run before the frame's draw() calls: it fills
 * the items and restarts the camera count. draw() has buildBatches() pick and order items, writes
 * their instance data in that same order, and issues the solid batches before the see-through
 * ones. The visible list points into the items, and items point at uploaded meshes, so both must
 * stay in place while a camera is drawn.
 */
#include "engine/render/mesh_pass.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/graphics/frustum.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/texture_store.h"

namespace md {
namespace {

// Scales a bounding sphere by its longest axis, sign ignored, so it still encloses the mesh: scale
// (1, -4, 2) gives 4, and radius 1.5 becomes 6.
float largest(Vec3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

}  // namespace

std::unique_ptr<MeshPass> MeshPass::create(const GlApi& gl, std::string& problem) {
    auto program = ShaderProgram::build(gl, shaders::kLitVertex, shaders::kLitFragment, problem);
    if (!program) return nullptr;
    return std::unique_ptr<MeshPass>(new MeshPass(gl, std::move(program)));
}

MeshPass::MeshPass(const GlApi& gl, std::unique_ptr<ShaderProgram> program) : gl_(gl), program_(std::move(program)) {}

MeshPass::~MeshPass() { meshes_.clear(); }

// Uploads a mesh the first time its address is seen and reuses the result afterwards. The map also
// holds a share of the mesh data, so the address cannot be taken over by another mesh while the
// entry exists. Changing the data in place does not upload it again.
const GpuMesh& MeshPass::upload(const std::shared_ptr<const MeshData>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it == meshes_.end())
        it = meshes_.emplace(mesh.get(), std::make_pair(mesh, std::make_unique<GpuMesh>(gl_, *mesh))).first;
    return *it->second.second;
}

void MeshPass::gather(const Engine& engine, TextureStore& textures) {
    items_.clear();
    camerasThisFrame_ = 0;
    GLuint white = textures.whiteTexture();
    for (MeshRenderer* r : engine.findObjectsOfType<MeshRenderer>()) {
        if (!r->enabled() || !r->mesh || r->mesh.get()->indices.empty()) continue;
        const GpuMesh& mesh = upload(r->mesh.shared());
        // White stays in use when no picture is named or the store finds none.
        GLuint texture = white;
        if (!r->texture.empty())
            if (const auto* e = textures.find(textures.picture(r->texture))) texture = e->texture;
        const Transform& t = r->transform();
        Vec3 position = t.position(), scale = t.lossyScale();
        items_.push_back({&mesh, texture, r->gameObject().layer(), r->transparent(), position,
                          mesh.boundingRadius() * largest(scale),
                          makeInstance(position, t.rotation(), scale, r->color, r->emissive)});
    }
}

void MeshPass::buildBatches(const CameraView& view) {
    Frustum frustum(view.viewProjection);
    visible_.clear();
    for (const Item& item : items_)
        if (view.mask.contains(item.layer) && frustum.intersectsSphere(item.centre, item.radius))
            visible_.push_back(&item);
    // Solid ones grouped by what a draw call binds; see-through ones farthest first, since each
    // blends over what is behind it.
    auto solidEnd =
        std::stable_partition(visible_.begin(), visible_.end(), [](const Item* i) { return !i->transparent; });
    // Within a group, nearest first: what is behind fails the depth test before it is shaded.
    auto distance2 = [&](const Item* i) { return (i->centre - view.position).sqrLength(); };
    // Mesh and texture come before distance, since only neighbours in this order can share a
    // batch.
    std::stable_sort(visible_.begin(), solidEnd, [&](const Item* a, const Item* b) {
        if (a->mesh != b->mesh) return a->mesh < b->mesh;
        if (a->texture != b->texture) return a->texture < b->texture;
        return distance2(a) < distance2(b);
    });
    std::stable_sort(solidEnd, visible_.end(),
                     [&](const Item* a, const Item* b) { return distance2(a) > distance2(b); });

    instanceData_.clear();
    batches_.clear();
    const size_t solidCount = static_cast<size_t>(solidEnd - visible_.begin());
    firstTransparentBatch_ = 0;
    for (size_t i = 0; i < visible_.size(); ++i) {
        const Item& item = *visible_[i];
        // The first see-through item always opens a new batch, even when it matches the last solid
        // one, because the two are drawn with different blending. Solid A, A, B followed by
        // see-through B gives batches starting at instances 0, 2 and 3 with counts 2, 1 and 1, and
        // firstTransparentBatch_ is 2.
        if (i == solidCount) firstTransparentBatch_ = batches_.size();
        bool joins = !batches_.empty() && i != solidCount && batches_.back().mesh == item.mesh &&
                     batches_.back().texture == item.texture;
        if (joins) ++batches_.back().count;
        else batches_.push_back({item.mesh, item.texture, instanceData_.size(), 1});
        instanceData_.push_back(item.instance);
    }
    // With nothing see-through the loop never reaches solidCount, so the boundary is put at the
    // end and the second range is empty.
    if (solidCount == visible_.size()) firstTransparentBatch_ = batches_.size();
}

void MeshPass::setUniforms(const CameraView& view, const SunLight& sun, const SceneLighting& lighting) {
    program_->use();
    gl_.UniformMatrix4fv(program_->uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
    gl_.Uniform1i(program_->uniform("uTexture"), 0);
    gl_.Uniform3f(program_->uniform("uLightDirection"), sun.direction.x, sun.direction.y, sun.direction.z);
    gl_.Uniform3f(program_->uniform("uLightColor"), sun.color.x, sun.color.y, sun.color.z);
    gl_.Uniform3f(program_->uniform("uAmbient"), lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    gl_.Uniform3f(program_->uniform("uCameraPosition"), view.position.x, view.position.y, view.position.z);
    gl_.Uniform3f(program_->uniform("uFogColor"), lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b);
    gl_.Uniform3f(program_->uniform("uFog"), lighting.fogStart, lighting.fogEnd, lighting.fog ? 1.0f : 0.0f);
}

void MeshPass::drawBatches(GLuint instances, size_t from, size_t to, FrameStats& stats) {
    for (size_t b = from; b < to; ++b) {
        const Batch& batch = batches_[b];
        gl_.BindTexture(GL_TEXTURE_2D, batch.texture);
        // first counts instances, and one is 128 bytes, so a batch starting at instance 2 reads
        // from byte 256.
        batch.mesh->draw(instances, batch.first * sizeof(InstanceData), batch.count);
        ++stats.drawCalls;
        stats.triangles += static_cast<long long>(batch.mesh->triangleCount()) * batch.count;
    }
}

void MeshPass::draw(const CameraView& view, const SunLight& sun, const SceneLighting& lighting, FrameStats& stats) {
    buildBatches(view);
    // Each camera of the frame keeps its own buffer, so a view that did not change uploads nothing.
    if (camerasThisFrame_ == instanceStreams_.size()) instanceStreams_.push_back(std::make_unique<StreamBuffer>(gl_));
    // The buffer is claimed before the early return, so a camera that sees nothing does not shift
    // the later cameras onto other buffers.
    StreamBuffer& instances = *instanceStreams_[camerasThisFrame_++];
    if (batches_.empty()) return;
    if (instances.upload(instanceData_)) ++stats.bufferUploads;
    setUniforms(view, sun, lighting);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    // Meshes are wound so that cross(b - a, c - a) points out; in the engine's left-handed space
    // that turns clockwise on the screen.
    gl_.FrontFace(GL_CW);
    gl_.Disable(GL_BLEND);
    gl_.DepthMask(GL_TRUE);
    drawBatches(instances.buffer(), 0, firstTransparentBatch_, stats);
    gl_.Enable(GL_BLEND);
    // Alpha uses a source factor of one so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1
    // * 0.5 = 1, where the source alpha factor would give 0.75.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still tested against the solid ones, but do not block each other.
    gl_.DepthMask(GL_FALSE);
    drawBatches(instances.buffer(), firstTransparentBatch_, batches_.size(), stats);
    // Depth clears obey this mask too, so it must be back on before the next one.
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
    gl_.BindVertexArray(0);
}

}  // namespace md
