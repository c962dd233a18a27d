#pragma once
// The image-effect shaders of the content, by name: content/shaders/<name>.frag holds the body of
// a fragment shader that reads `uv` and the source picture `_MainTex` and writes `fragColor`
// (the renderer adds the #version line and those three declarations); it declares its own
// uniforms, which an EffectMaterial sets by name. Each is compiled once; one that is missing or
// does not compile is reported once and stays missing.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/effect_material.h"
#include "engine/render/shader_program.h"

namespace md {

class Log;

class EffectShaders {
public:
    EffectShaders(const GlApi& gl, std::filesystem::path contentFolder, Log& log);

    Shader find(std::string_view name);
    ShaderProgram* program(const Shader& shader);

private:
    const GlApi& gl_;
    std::filesystem::path folder_;
    Log& log_;
    std::map<std::string, Shader, std::less<>> byName_;
    std::vector<std::unique_ptr<ShaderProgram>> programs_;  // Shader::id - 1
};

}  // namespace md
