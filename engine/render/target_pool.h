#pragma once
// Offscreen pictures borrowed for part of a frame (an image effect's source and destination, a
// screenshot's smaller copy), kept between frames so the same sizes are not made anew each time.
#include <memory>
#include <vector>

#include "engine/graphics/texture.h"
#include "engine/render/render_target.h"
#include "engine/render/texture_store.h"

namespace md {

class TargetPool {
public:
    TargetPool(const GlApi& gl, TextureStore& textures) : gl_(gl), textures_(textures) {}
    ~TargetPool();
    TargetPool(const TargetPool&) = delete;
    TargetPool& operator=(const TargetPool&) = delete;

    struct Borrowed {
        RenderTarget* target = nullptr;  // null when the driver refused the size
        Texture texture;
    };
    Borrowed borrow(int width, int height);
    // Gives every borrowed target back; drops those not used for a while.
    void endFrame();

private:
    struct Slot {
        std::unique_ptr<RenderTarget> target;
        Texture texture;
        bool inUse = false;
        int idleFrames = 0;
    };
    const GlApi& gl_;
    TextureStore& textures_;
    std::vector<Slot> slots_;
};

}  // namespace md
