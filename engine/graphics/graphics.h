#pragma once
// What scripts may ask of the renderer, without knowing how it draws. The desktop renderer
// implements it; headless engines have none, so `engine().subsystem<Graphics>()` is null there
// and scripts fall back (an effect passes its picture through, a screenshot is skipped with a
// warning).
#include <filesystem>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/graphics/effect_material.h"
#include "engine/graphics/texture.h"
#include "engine/ui/ui_geometry.h"

namespace md {

// What the last frame cost the GPU side.
struct FrameStats {
    int drawCalls = 0;  // all of them, the UI's included
    long long triangles = 0;
    int cameras = 0;
    int uiDrawCalls = 0;
    int uiElements = 0;     // images and texts drawn
    int bufferUploads = 0;  // vertex and instance buffers sent to the GPU (only what changed is sent)
};

class Graphics : public Subsystem {
public:
    // A shader of the content by name ("ClayShader/Clay"); empty when it does not exist or does
    // not compile (the renderer logs why once).
    virtual Shader findShader(std::string_view name) = 0;
    // A picture by name: a built-in one ("White", "Checker") or content/pictures/<name>.png.
    virtual Texture loadTexture(std::string_view name) = 0;
    // The render texture a camera draws into, by the camera's `targetTexture` name; empty before
    // any camera drew into it.
    virtual Texture renderTexture(std::string_view name) = 0;

    // Copy `source` into `destination`, stretched to fit; with a material, through its shader.
    virtual void blit(const Texture& source, const Texture& destination) = 0;
    virtual void blit(const Texture& source, const Texture& destination, const EffectMaterial& material) = 0;

    // Draws `texture` into a rectangle of the screen (pixels from the top-left corner, like the
    // pointer's), on top of the UI, in this frame only: call it every frame it should show (a map
    // camera's picture, for instance). With a material, through its shader.
    virtual void drawTexture(const Rect& screenRect, const Texture& texture) = 0;
    virtual void drawTexture(const Rect& screenRect, const Texture& texture, const EffectMaterial& material) = 0;

    // Saves the next drawn frame, `superSize` times the screen's size, as a PNG file.
    virtual void captureScreenshot(const std::filesystem::path& file, int superSize) = 0;

    virtual FrameStats lastFrameStats() const = 0;
};

// Saves a screenshot through the engine's renderer, or logs a warning when there is none.
void captureScreenshot(Engine& engine, const std::filesystem::path& file, int superSize = 1);

}  // namespace md
