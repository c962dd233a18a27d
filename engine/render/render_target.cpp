/*
 * Builds a framebuffer with a colour texture and an optional depth buffer, and owns all three GL
 * objects until it is destroyed. A target is handed out only once GL reports the framebuffer
 * complete, so drawing and reading back need no further check. Binding and reading both leave this
 * framebuffer bound, so code that draws elsewhere must bind its own.
 */
#include "engine/render/render_target.h"

#include <cstring>
#include <vector>

namespace md {

std::unique_ptr<RenderTarget> RenderTarget::create(const GlApi& gl, int width, int height, bool withDepth) {
    if (width <= 0 || height <= 0) return nullptr;
    // Owned from here on, so the early return for an incomplete framebuffer also frees whatever
    // was made.
    std::unique_ptr<RenderTarget> t(new RenderTarget(gl, width, height));
    gl.GenTextures(1, &t->texture_);
    gl.BindTexture(GL_TEXTURE_2D, t->texture_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.GenFramebuffers(1, &t->framebuffer_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, t->framebuffer_);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture_, 0);
    if (withDepth) {
        gl.GenRenderbuffers(1, &t->depth_);
        gl.BindRenderbuffer(GL_RENDERBUFFER, t->depth_);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth_);
    }
    bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) return nullptr;
    return t;
}

RenderTarget::~RenderTarget() {
    if (depth_) gl_.DeleteRenderbuffers(1, &depth_);
    if (framebuffer_) gl_.DeleteFramebuffers(1, &framebuffer_);
    if (texture_) gl_.DeleteTextures(1, &texture_);
}

void RenderTarget::bind() const {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.Viewport(0, 0, width_, height_);
}

std::vector<unsigned char> RenderTarget::readPixels() const {
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height_));
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Rows must arrive without padding. At width 3 a row is 12 bytes; an alignment of 8 would pad
    // it to 16 and write past the vector.
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom.
    std::vector<unsigned char> swap(row);
    // Swaps rows from both ends inwards: with height 5, rows 0 and 4, then 1 and 3, while row 2
    // stays. create() refuses heights below 1, so the subtraction cannot wrap.
    for (size_t top = 0, bottom = static_cast<size_t>(height_) - 1; top < bottom; ++top, --bottom) {
        std::memcpy(swap.data(), &pixels[top * row], row);
        std::memcpy(&pixels[top * row], &pixels[bottom * row], row);
        std::memcpy(&pixels[bottom * row], swap.data(), row);
    }
    return pixels;
}

}  // namespace md
