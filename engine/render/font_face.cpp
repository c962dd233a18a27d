/*
 * Reads a TrueType file into memory and answers text layout and glyph drawing queries through
 * stb_truetype. Every measurement starts in the font's own units and is multiplied by scaleFor, so
 * metrics, advances, kerning and bitmaps at one pixel size agree.
 */
#include "engine/render/font_face.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace md {

// Defined here so that the header does not need stb_truetype.
struct FontFace::Info {
    stbtt_fontinfo font;
};

std::filesystem::path defaultFontFile() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

std::unique_ptr<FontFace> FontFace::load(const std::filesystem::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot read the font " + file.string();
        return nullptr;
    }
    std::unique_ptr<FontFace> face(new FontFace());
    // stb_truetype keeps a pointer into these bytes instead of copying them, so data_ must stay
    // unchanged for as long as info_ is used.
    face->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    face->info_ = std::make_unique<Info>();
    const unsigned char* bytes = face->data_.data();
    // An empty file counts as a bad font here, before stb_truetype would read from it.
    int offset = face->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&face->info_->font, bytes, offset)) {
        problem = file.string() + " is not a TrueType font";
        return nullptr;
    }
    return face;
}

// Defaulted here because unique_ptr needs the complete Info to delete it.
FontFace::~FontFace() = default;

float FontFace::scaleFor(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize); }

LineMetrics FontFace::lineMetrics(float pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    float s = scaleFor(pixelSize);
    // The font stores descent as a negative number. Ascent 1900, descent -500 and gap 100 at scale
    // 0.01 give 19, 5 and a line height of 25.
    return {static_cast<float>(ascent) * s, static_cast<float>(-descent) * s,
            static_cast<float>(ascent - descent + gap) * s};
}

float FontFace::advance(char32_t codepoint, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * scaleFor(pixelSize);
}

float FontFace::kerning(char32_t left, char32_t right, float pixelSize) const {
    int k = stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(k) * scaleFor(pixelSize);
}

bool FontFace::hasGlyph(char32_t codepoint) const {
    // Index 0 is the font's missing-glyph shape.
    return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)) != 0;
}

GlyphBitmap FontFace::rasterize(char32_t codepoint, float pixelSize) const {
    GlyphBitmap g;
    float s = scaleFor(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info_->font, static_cast<int>(codepoint), s, s, &x0, &y0, &x1, &y1);
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.left = x0;
    g.top = y0;
    // A glyph without ink, such as a space, returns an empty bitmap with zero offsets; its width
    // in the text comes from advance().
    if (g.width <= 0 || g.height <= 0) return {};
    g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
    // The row stride equals the width, so rows are packed without padding.
    stbtt_MakeCodepointBitmap(&info_->font, g.coverage.data(), g.width, g.height, g.width, s, s,
                              static_cast<int>(codepoint));
    return g;
}

}  // namespace md
