#pragma once
// One TrueType font read from a file (the UI's DejaVu Sans), with what text layout and the glyph
// cache ask of it: line metrics, advances and kerning at a pixel size, and a glyph's coverage
// bitmap. Sizes are em sizes in pixels, as font sizes are usually meant.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace md {

struct LineMetrics {
    float ascent = 0;   // above the baseline, pixels
    float descent = 0;  // below it (positive)
    float lineHeight = 0;
};

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;                // from the pen position on the baseline to the bitmap's top-left (y down)
    std::vector<unsigned char> coverage;  // width * height, top row first
};

class FontFace {
public:
    // Null with `problem` when the file cannot be read or is not a TrueType font.
    static std::unique_ptr<FontFace> load(const std::filesystem::path& file, std::string& problem);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    LineMetrics lineMetrics(float pixelSize) const;
    float advance(char32_t codepoint, float pixelSize) const;
    float kerning(char32_t left, char32_t right, float pixelSize) const;
    bool hasGlyph(char32_t codepoint) const;
    GlyphBitmap rasterize(char32_t codepoint, float pixelSize) const;

private:
    FontFace() = default;
    float scaleFor(float pixelSize) const;

    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
};

// The font the UI draws with: DejaVu Sans from fonts-dejavu-core.
std::filesystem::path defaultFontFile();

}  // namespace md
