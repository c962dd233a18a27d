#pragma once
// What an image effect draws with: a shader found by name and the values of its inputs. The
// shader reads the source picture as "_MainTex" and each float and texture set here under its
// name. Shaders are fragment programs in content/shaders/<name>.frag (names may contain '/').
#include <map>
#include <string>
#include <string_view>

#include "engine/graphics/texture.h"

namespace md {

struct Shader {
    std::string name;
    int id = 0;  // 0: not found, or no renderer
    explicit operator bool() const { return id != 0; }
};

class EffectMaterial {
public:
    EffectMaterial() = default;
    explicit EffectMaterial(Shader shader) : shader_(std::move(shader)) {}

    const Shader& shader() const { return shader_; }
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    void setTexture(const std::string& name, Texture texture) { textures_[name] = texture; }
    float getFloat(std::string_view name, float otherwise = 0) const;
    Texture getTexture(std::string_view name) const;
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Texture, std::less<>>& textures() const { return textures_; }

private:
    Shader shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Texture, std::less<>> textures_;
};

}  // namespace md
