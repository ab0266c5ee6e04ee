#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

// A linked GLSL program. Needs a current GL context for every call except the destructor, which
// leaves the GL object alone: call Release while the context is current.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; throws std::runtime_error with the driver's log on failure.
    void Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    void Release();
    // Drops the name without deleting it (its context is gone).
    void Forget() {
        id_ = 0;
        locations_.clear();
    }
    void Use() const;
    bool valid() const { return id_ != 0; }

    int Location(const char* uniform);
    void Set(const char* uniform, int value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, const Vector2& value);
    void Set(const char* uniform, const Vector3& value);
    void Set(const char* uniform, const Vector4& value);
    void Set(const char* uniform, const Color& value);
    void Set(const char* uniform, const Matrix4& value);

private:
    unsigned id_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
