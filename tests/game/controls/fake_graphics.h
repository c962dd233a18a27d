#pragma once
// A stand-in renderer for headless tests of camera-side scripts: it knows a few shaders, pictures
// and render textures by name, and records what the scripts ask it to draw and save.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/graphics.h"

namespace md::test {

class FakeGraphics : public Graphics {
public:
    std::set<std::string, std::less<>> shaders;   // found, with ids in name order from 1
    std::set<std::string, std::less<>> pictures;  // loadable
    std::set<std::string, std::less<>> targets;   // render textures a camera has drawn into

    struct Blit {
        Texture source, destination;
        bool withMaterial = false;
        EffectMaterial material;
    };
    struct Drawn {
        Rect rect;
        Texture texture;
        bool withMaterial = false;
        EffectMaterial material;
    };
    struct Shot {
        std::filesystem::path file;
        int superSize = 1;
    };
    std::vector<Blit> blits;
    std::vector<Drawn> drawn;
    std::vector<Shot> shots;

    Shader findShader(std::string_view name) override {
        auto it = shaders.find(name);
        if (it == shaders.end()) return {std::string(name), 0};
        return {std::string(name), static_cast<int>(std::distance(shaders.begin(), it)) + 1};
    }
    Texture loadTexture(std::string_view name) override { return named(pictures, name, 100); }
    Texture renderTexture(std::string_view name) override { return named(targets, name, 200); }
    void blit(const Texture& source, const Texture& destination) override {
        blits.push_back({source, destination, false, {}});
    }
    void blit(const Texture& source, const Texture& destination, const EffectMaterial& material) override {
        blits.push_back({source, destination, true, material});
    }
    void drawTexture(const Rect& screenRect, const Texture& texture) override {
        drawn.push_back({screenRect, texture, false, {}});
    }
    void drawTexture(const Rect& screenRect, const Texture& texture, const EffectMaterial& material) override {
        drawn.push_back({screenRect, texture, true, material});
    }
    void captureScreenshot(const std::filesystem::path& file, int superSize) override {
        shots.push_back({file, superSize});
    }
    FrameStats lastFrameStats() const override { return {}; }

private:
    static Texture named(const std::set<std::string, std::less<>>& known, std::string_view name, int base) {
        auto it = known.find(name);
        if (it == known.end()) return {};
        return {base + static_cast<int>(std::distance(known.begin(), it)), 64, 64};
    }
};

}  // namespace md::test
