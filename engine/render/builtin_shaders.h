#pragma once
// The renderer's own shader sources (without the #version line, which ShaderProgram adds).
namespace md::shaders {

// Meshes: one directional light, ambient light, emissive colour, an optional picture and linear
// distance fog. Per-object data comes as instance attributes (see gpu_mesh.h).
extern const char* const kLitVertex;
extern const char* const kLitFragment;

// A full-screen triangle with texture coordinates 0..1 over the viewport; `uv` for the fragment
// stage. Used for copies and image effects.
extern const char* const kFullScreenVertex;
extern const char* const kCopyFragment;

// Particles: world-space squares already turned to the camera, tinted by a vertex colour, with
// the same distance fog as meshes.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

// UI quads in the target's pixels (origin top-left), tinted by a vertex colour. A vertex with
// coverage 1 reads the glyph atlas, whose red channel is how much of the pixel the glyph covers.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// What every image-effect shader of the content starts with: the input picture and the output.
extern const char* const kEffectFragmentHeader;

}  // namespace md::shaders
