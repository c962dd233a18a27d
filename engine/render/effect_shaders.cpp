/*
 * Turns a shader name into a small Shader handle and, later, that handle into its compiled
 * program. The first request for a name reads and builds the file; the outcome, good or bad, is
 * cached, so later requests touch neither disk nor compiler.
 */
#include "engine/render/effect_shaders.h"

#include <fstream>
#include <sstream>

#include "engine/graphics/resource_name.h"
#include "engine/log/log.h"
#include "engine/render/builtin_shaders.h"

namespace md {

EffectShaders::EffectShaders(const GlApi& gl, std::filesystem::path contentFolder, Log& log)
    : gl_(gl), folder_(std::move(contentFolder)), log_(log) {}

Shader EffectShaders::find(std::string_view name) {
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    Shader shader{std::string(name), 0};
    std::string problem;
    std::ifstream in;
    // The name is checked before it becomes part of a path, and the file is opened only when a
    // content folder is set.
    if (!isResourceName(name)) problem = "is not a shader name";
    else if (folder_.empty() || (in.open(folder_ / "shaders" / (shader.name + ".frag")), !in))
        problem = "not found (expected shaders/" + shader.name + ".frag in the content)";
    if (problem.empty()) {
        std::stringstream body;
        body << in.rdbuf();
        std::string fragment = std::string(shaders::kEffectFragmentHeader) + body.str();
        auto program = ShaderProgram::build(gl_, shaders::kFullScreenVertex, fragment, problem);
        if (program) {
            programs_.push_back(std::move(program));
            // Ids count from 1, taken after the push: the first program gets 1, and 0 remains the
            // mark of failure.
            shader.id = static_cast<int>(programs_.size());
        }
    }
    if (!shader) log_.warning("shader \"" + shader.name + "\" " + problem);
    byName_.emplace(shader.name, shader);
    return shader;
}

ShaderProgram* EffectShaders::program(const Shader& shader) {
    if (shader.id <= 0 || static_cast<size_t>(shader.id) > programs_.size()) return nullptr;
    return programs_[static_cast<size_t>(shader.id - 1)].get();
}

}  // namespace md
