#pragma once
// The glyphs the UI has drawn, rasterised once at each pixel size they were needed at and kept
// in one single-channel texture (coverage in red), so every text on the screen draws from the
// same texture and consecutive texts batch into one draw call. A small solid patch in a corner
// lets plain rectangles draw from it too. When the texture is full it is
// emptied and refilled with what the next frame asks for.
#include <cstdint>
#include <unordered_map>

#include "engine/math/vec.h"
#include "engine/render/font_face.h"
#include "engine/render/gl_api.h"

namespace md {

struct GlyphSlot {
    // In pixels of the drawn size: the bitmap's box from the pen position on the baseline (y down).
    float left = 0, top = 0, width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas; v grows downwards like the bitmap rows
    bool blank() const { return width <= 0 || height <= 0; }
};

class GlyphAtlas {
public:
    GlyphAtlas(const GlApi& gl, const FontFace& font, int size = 2048);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph at a whole pixel size; null when the atlas has no room left for it.
    const GlyphSlot* glyph(char32_t codepoint, int pixelSize);
    void clear();
    // A texture coordinate inside a fully covered patch, for drawing plain colour from the atlas.
    Vec2 solidUv() const;
    GLuint texture() const { return texture_; }
    size_t glyphCount() const { return glyphs_.size(); }

private:
    bool place(int width, int height, int& x, int& y);

    // Larger sizes are rasterised at this size and stretched, so one glyph cannot fill the atlas.
    static constexpr int kLargestRaster = 256;

    const GlApi& gl_;
    const FontFace& font_;
    int size_;
    GLuint texture_ = 0;
    std::unordered_map<uint64_t, GlyphSlot> glyphs_;
    // Shelf packing: glyphs go left to right along the current shelf, a new shelf starts below it.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace md
