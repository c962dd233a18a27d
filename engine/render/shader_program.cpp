/*
 * Turns a vertex and a fragment source into one linked GL program and hands out its uniform
 * locations. Both stages are compiled behind the shared prelude and then linked; when a step
 * fails, the GL objects made so far are deleted, the log goes into `problem` and the caller gets
 * null. A finished object owns its program and deletes it through the GlApi it refers to, which
 * must outlive it.
 */
#include "engine/render/shader_program.h"

#include <vector>

namespace md {
namespace {

GLuint compile(const GlApi& gl, GLenum stage, std::string_view body, std::string& problem) {
    GLuint shader = gl.CreateShader(stage);
    const char* parts[] = {kShaderPrelude, body.data()};
    // -1 tells GL that the prelude ends at its null character; the body is a string_view, which
    // need not end in one, so its length is passed.
    const GLint lengths[] = {-1, static_cast<GLint>(body.size())};
    gl.ShaderSource(shader, 2, parts, lengths);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
        gl.GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
        problem = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + text.data();
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::build(const GlApi& gl, std::string_view vertexSource,
                                                    std::string_view fragmentSource, std::string& problem) {
    GLuint vs = compile(gl, GL_VERTEX_SHADER, vertexSource, problem);
    if (!vs) return nullptr;
    GLuint fs = compile(gl, GL_FRAGMENT_SHADER, fragmentSource, problem);
    if (!fs) {
        gl.DeleteShader(vs);
        return nullptr;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // While attached, a shader is only marked for deletion and goes away with the program, so both
    // link outcomes are covered.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
        gl.GetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
        problem = std::string("link: ") + text.data();
        gl.DeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(gl, program));
}

ShaderProgram::~ShaderProgram() { gl_.DeleteProgram(program_); }

GLint ShaderProgram::uniform(const std::string& name) {
    auto it = uniforms_.find(name);
    // A -1 answer is stored too, so GL is asked once per name.
    if (it == uniforms_.end()) it = uniforms_.emplace(name, gl_.GetUniformLocation(program_, name.c_str())).first;
    return it->second;
}

}  // namespace md
