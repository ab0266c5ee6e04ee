/*
 * Compiles and links GLSL programs and sends uniform values to them, looking up a uniform's
 * location once and caching it by name. Build stores the program name only after a successful
 * link. The Set overloads write to whichever program is bound, so Use must come before them.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// The caller owns the returned shader; on failure it is deleted here before the throw.
GLuint Compile(const std::string& name, GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so the log reads as an empty string when the driver gives
        // none.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error("shader '" + name + "' (" +
                                 (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

void ShaderProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    // Drops the old program first, so a failed rebuild leaves valid() false.
    Release();
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex shader is not yet owned by a program, so it would leak if the fragment stage
        // threw.
        glDeleteShader(vs);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        glDeleteProgram(program);
        throw std::runtime_error("shader '" + name + "' does not link: " + std::string(log.data()));
    }
    id_ = program;
}

void ShaderProgram::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    // Locations belong to one linked program and may differ in the next.
    locations_.clear();
}

void ShaderProgram::Use() const {
    glUseProgram(id_);
}

int ShaderProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(id_, uniform);
    // A missing uniform gives -1, which is cached too; glUniform calls ignore that location
    // silently.
    locations_.emplace(uniform, loc);
    return loc;
}

void ShaderProgram::Set(const char* u, int v) {
    glUniform1i(Location(u), v);
}
void ShaderProgram::Set(const char* u, float v) {
    glUniform1f(Location(u), v);
}
void ShaderProgram::Set(const char* u, const Vector2& v) {
    glUniform2f(Location(u), v.x, v.y);
}
void ShaderProgram::Set(const char* u, const Vector3& v) {
    glUniform3f(Location(u), v.x, v.y, v.z);
}
void ShaderProgram::Set(const char* u, const Vector4& v) {
    glUniform4f(Location(u), v.x, v.y, v.z, v.w);
}
void ShaderProgram::Set(const char* u, const Color& c) {
    glUniform4f(Location(u), c.r, c.g, c.b, c.a);
}
void ShaderProgram::Set(const char* u, const Matrix4& m) {
    // GL_FALSE because glm already stores matrices column by column, as GL expects.
    glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine
