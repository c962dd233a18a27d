#pragma once
// Draws the scene's particle systems for one camera, after its see-through meshes: every live
// particle as a square facing the camera, tinted by the look of its system's object
// (graphics/particle_look.h), with depth tested but not written, so particles hide behind walls
// but not behind each other. Systems go farthest first; the squares of all systems that share a
// picture and a blending go out in one draw call.
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/graphics.h"
#include "engine/graphics/layer_mask.h"
#include "engine/graphics/particle_look.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/shader_program.h"
#include "engine/render/stream_buffer.h"

namespace md {

class Engine;
class ParticleSystem;
class TextureStore;

class ParticlePass {
public:
    static std::unique_ptr<ParticlePass> create(const GlApi& gl, std::string& problem);
    ~ParticlePass();

    // Once a frame: the systems with live particles and their looks.
    void gather(const Engine& engine, TextureStore& textures);
    // Into the bound framebuffer and viewport. `right` and `up` are the camera's axes in the world.
    void draw(const CameraView& view, Vec3 right, Vec3 up, const SceneLighting& lighting, FrameStats& stats);

private:
    struct System {
        const ParticleSystem* system;
        int layer;
        Vec3 centre;
        Color startColor, endColor;
        bool additive;
        GLuint texture;
    };
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct Batch {
        GLuint texture;
        bool additive;
        GLint first;
        GLsizei count;
    };

    ParticlePass(const GlApi& gl, std::unique_ptr<ShaderProgram> program);
    void build(const CameraView& view, Vec3 right, Vec3 up);
    void addSystem(const System& s, Vec3 right, Vec3 up);

    const GlApi& gl_;
    std::unique_ptr<ShaderProgram> program_;
    VertexStream stream_;
    std::vector<System> systems_;
    std::vector<const System*> visible_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace md
