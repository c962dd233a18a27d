#pragma once
// A linked GL program, with its uniform locations looked up once by name.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/gl_api.h"

namespace md {

// The first lines of every shader: GLSL 3.30 for the desktop. The shaders keep to what GLSL ES
// 3.00 also has (no geometry stages, no double precision, explicit outputs), so a phone build
// changes only this line to "#version 300 es" with a default precision.
inline constexpr const char* kShaderPrelude = "#version 330 core\n";

class ShaderProgram {
public:
    // Null with `problem` holding the compiler's or linker's message.
    static std::unique_ptr<ShaderProgram> build(const GlApi& gl, std::string_view vertexSource,
                                                std::string_view fragmentSource, std::string& problem);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void use() const { gl_.UseProgram(program_); }
    // -1 when the program has no such uniform (or the compiler dropped it as unused).
    GLint uniform(const std::string& name);

private:
    ShaderProgram(const GlApi& gl, GLuint program) : gl_(gl), program_(program) {}

    const GlApi& gl_;
    GLuint program_;
    std::map<std::string, GLint, std::less<>> uniforms_;
};

}  // namespace md
