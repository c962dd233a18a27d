/*
 * Rasterises glyphs on first request, packs them into one texture and remembers where each landed.
 * A lookup tries the map first; on a miss the font makes a bitmap, place() picks a spot and just
 * that rectangle is uploaded. The map, the shelf position and the texture describe the same
 * contents, so clear() resets them together and ends the life of slot pointers handed out before
 * it.
 */
#include "engine/render/glyph_atlas.h"

#include <algorithm>
#include <vector>

namespace md {
namespace {

constexpr int kPadding = 1;  // empty pixels around each glyph, so filtering never reads a neighbour
constexpr int kSolid = 4;    // the fully covered patch at the top-left corner

uint64_t keyOf(char32_t codepoint, int pixelSize) {
    return (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize & 0xFFFF);
}

}  // namespace

GlyphAtlas::GlyphAtlas(const GlApi& gl, const FontFace& font, int size) : gl_(gl), font_(font), size_(size) {
    gl_.GenTextures(1, &texture_);
    clear();
}

GlyphAtlas::~GlyphAtlas() { gl_.DeleteTextures(1, &texture_); }

void GlyphAtlas::clear() {
    std::vector<unsigned char> zero(static_cast<size_t>(size_) * static_cast<size_t>(size_), 0);
    for (int y = 0; y < kSolid; ++y)
        for (int x = 0; x < kSolid; ++x) zero[static_cast<size_t>(y * size_ + x)] = 255;
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glyphs_.clear();
    // The first shelf begins beside the solid patch and is already as tall as it, so neither this
    // shelf nor the next overwrites it.
    shelfX_ = kSolid + kPadding;
    shelfY_ = 0;
    shelfHeight_ = kSolid + kPadding;
}

Vec2 GlyphAtlas::solidUv() const {
    // Two texels in from both edges, so linear filtering blends only covered texels.
    const float centre = static_cast<float>(kSolid) * 0.5f / static_cast<float>(size_);
    return {centre, centre};
}

bool GlyphAtlas::place(int width, int height, int& x, int& y) {
    const int w = width + kPadding, h = height + kPadding;
    if (w > size_ || h > size_) return false;
    if (shelfX_ + w > size_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const GlyphSlot* GlyphAtlas::glyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::max(pixelSize, 1);
    const uint64_t key = keyOf(codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    const int raster = std::min(pixelSize, kLargestRaster);
    // At 512 pixels the bitmap is made at 256 and stretch is 2: a bitmap 100 wide is drawn 200
    // wide, but its texture coordinates still span 100 texels.
    const float stretch = static_cast<float>(pixelSize) / static_cast<float>(raster);
    GlyphBitmap bitmap = font_.rasterize(codepoint, static_cast<float>(raster));
    GlyphSlot slot;
    // A glyph without coverage takes no room, yet its blank slot is stored so the font is not
    // asked again.
    if (!bitmap.coverage.empty()) {
        int x = 0, y = 0;
        if (!place(bitmap.width, bitmap.height, x, y)) return nullptr;
        gl_.BindTexture(GL_TEXTURE_2D, texture_);
        // Rows are packed bytes; GL's default alignment of 4 would misread widths that are not
        // multiples of 4.
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE,
                          bitmap.coverage.data());
        const float s = static_cast<float>(size_);
        slot = {static_cast<float>(bitmap.left) * stretch,
                static_cast<float>(bitmap.top) * stretch,
                static_cast<float>(bitmap.width) * stretch,
                static_cast<float>(bitmap.height) * stretch,
                static_cast<float>(x) / s,
                static_cast<float>(y) / s,
                static_cast<float>(x + bitmap.width) / s,
                static_cast<float>(y + bitmap.height) / s};
    }
    // Map nodes stay put when the table grows, so the pointer holds until clear().
    return &glyphs_.emplace(key, slot).first->second;
}

}  // namespace md
