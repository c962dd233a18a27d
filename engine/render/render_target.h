#pragma once
// An offscreen picture the renderer draws into: a colour texture (8-bit RGBA) with a depth
// buffer, bound as a framebuffer.
#include <memory>
#include <vector>

#include "engine/render/gl_api.h"

namespace md {

class RenderTarget {
public:
    // Null when the driver refuses the size or the format.
    static std::unique_ptr<RenderTarget> create(const GlApi& gl, int width, int height, bool withDepth = true);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    GLuint texture() const { return texture_; }
    GLuint framebuffer() const { return framebuffer_; }
    void bind() const;
    // The pixels, top row first (as image files hold them), 4 bytes a pixel.
    std::vector<unsigned char> readPixels() const;

private:
    RenderTarget(const GlApi& gl, int width, int height) : gl_(gl), width_(width), height_(height) {}

    const GlApi& gl_;
    int width_;
    int height_;
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    GLuint depth_ = 0;
};

}  // namespace md
