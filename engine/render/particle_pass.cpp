/*
 * Expands live particles into camera-facing squares on the CPU and draws them in batches from one
 * vertex stream. gather() notes each system's look, texture and centre once for all cameras;
 * draw() then has build() filter and sort the systems and addSystem() append their vertices.
 * Vertices are rebuilt for each camera because the corners depend on its axes. The gathered list
 * keeps pointers to the systems and their particles are read again while drawing, so the systems
 * must outlive the frame's last draw().
 */
#include "engine/render/particle_pass.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/engine.h"
#include "engine/particles/particle_system.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/texture_store.h"

namespace md {
namespace {

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

std::unique_ptr<ParticlePass> ParticlePass::create(const GlApi& gl, std::string& problem) {
    auto program = ShaderProgram::build(gl, shaders::kParticleVertex, shaders::kParticleFragment, problem);
    if (!program) return nullptr;
    return std::unique_ptr<ParticlePass>(new ParticlePass(gl, std::move(program)));
}

// Position, texture coordinate and colour start at bytes 0, 12 and 20 of a Vertex.
ParticlePass::ParticlePass(const GlApi& gl, std::unique_ptr<ShaderProgram> program)
    : gl_(gl),
      program_(std::move(program)),
      stream_(gl, sizeof(Vertex),
              {{0, 3, offsetof(Vertex, x)}, {1, 2, offsetof(Vertex, u)}, {2, 4, offsetof(Vertex, r)}}) {}

ParticlePass::~ParticlePass() = default;

void ParticlePass::gather(const Engine& engine, TextureStore& textures) {
    systems_.clear();
    for (ParticleSystem* p : engine.findObjectsOfType<ParticleSystem>()) {
        // Skipping empty systems also keeps the division by the particle count below from dividing
        // by zero.
        if (!p->enabled() || p->particles().empty()) continue;
        const ParticleLook* found = p->gameObject().get<ParticleLook>();
        const ParticleLook defaults;
        // A missing or disabled look falls back to the default one, so the system is still drawn.
        const ParticleLook& look = found && found->enabled() ? *found : defaults;
        const TextureStore::Entry* e = textures.find(textures.picture(look.texture));
        // The centre of the live particles, for drawing farther systems first.
        Vec3 centre;
        for (const Particle& particle : p->particles()) centre += particle.position;
        centre = centre / static_cast<float>(p->particles().size());
        systems_.push_back({p, p->gameObject().layer(), centre, look.startColor, look.endColor, look.additive,
                            e ? e->texture : textures.whiteTexture()});
    }
}

void ParticlePass::addSystem(const System& s, Vec3 right, Vec3 up) {
    // Only the batch just before can be joined, as reaching further back would break the
    // farthest-first order. first counts vertices: after 10 particles the next batch starts at 60.
    if (batches_.empty() || batches_.back().texture != s.texture || batches_.back().additive != s.additive)
        batches_.push_back({s.texture, s.additive, static_cast<GLint>(vertices_.size()), 0});
    for (const Particle& p : s.system->particles()) {
        // Age 0.5 of lifetime 2 gives 0.25, so alpha fading from 1 to 0 stands at 0.75. A lifetime
        // of zero or less shows the end colour.
        const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        const Color c = mix(s.startColor, s.endColor, life);
        const Vec3 across = right * (p.size * 0.5f), along = up * (p.size * 0.5f);
        const Vec3 corners[4] = {p.position - across - along, p.position + across - along, p.position + across + along,
                                 p.position - across + along};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Two triangles share the diagonal from corner 0 to corner 2; without an index buffer
        // those corners are written twice.
        for (int i : {0, 1, 2, 0, 2, 3})
            vertices_.push_back({corners[i].x, corners[i].y, corners[i].z, uvs[i][0], uvs[i][1], c.r, c.g, c.b, c.a});
        batches_.back().count += 6;
    }
}

void ParticlePass::build(const CameraView& view, Vec3 right, Vec3 up) {
    visible_.clear();
    vertices_.clear();
    batches_.clear();
    for (const System& s : systems_)
        if (view.mask.contains(s.layer)) visible_.push_back(&s);
    auto distance2 = [&](const System* s) { return (s->centre - view.position).sqrLength(); };
    // Whole systems are ordered by their centres; particles inside one keep their list order.
    std::stable_sort(visible_.begin(), visible_.end(),
                     [&](const System* a, const System* b) { return distance2(a) > distance2(b); });
    for (const System* s : visible_) addSystem(*s, right, up);
}

void ParticlePass::draw(const CameraView& view, Vec3 right, Vec3 up, const SceneLighting& lighting, FrameStats& stats) {
    build(view, right, up);
    if (vertices_.empty()) return;
    program_->use();
    gl_.UniformMatrix4fv(program_->uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
    gl_.Uniform1i(program_->uniform("uTexture"), 0);
    gl_.Uniform3f(program_->uniform("uCameraPosition"), view.position.x, view.position.y, view.position.z);
    gl_.Uniform3f(program_->uniform("uFogColor"), lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b);
    gl_.Uniform3f(program_->uniform("uFog"), lighting.fogStart, lighting.fogEnd, lighting.fog ? 1.0f : 0.0f);
    if (stream_.bindWith(vertices_)) ++stats.bufferUploads;
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.DepthMask(GL_FALSE);
    // The squares are drawn whichever way their corners wind on the screen.
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    for (const Batch& b : batches_) {
        // Additive blending keeps all of what is behind and leaves the target's alpha alone.
        // Colour 0.5 at alpha 0.4 over 0.6 gives 0.2 + 0.6 = 0.8, while ordinary blending gives
        // 0.2 + 0.36 = 0.56.
        if (b.additive) gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl_.Uniform1f(program_->uniform("uAdditive"), b.additive ? 1.0f : 0.0f);
        gl_.BindTexture(GL_TEXTURE_2D, b.texture);
        gl_.DrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
        stats.triangles += b.count / 3;
    }
    // Depth writes go back on for whatever draws or clears depth next.
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
    gl_.BindVertexArray(0);
}

}  // namespace md
