/*
 * Paints shapes and text over an image in memory, one pixel at a time. Lines, boxes and glyphs all
 * end in blend, which clips to the picture and mixes by coverage, so callers may pass points
 * outside it. A disc is a line without length, and a label is a filled box with glyphs on top.
 * Later calls cover earlier ones, so the order of calls is the stacking order.
 */
#include "app/map_picture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/text_layout.h"

namespace app {
namespace {

float distanceToSegment(md::Vec2 p, md::Vec2 a, md::Vec2 b) {
    md::Vec2 ab = b - a, ap = p - a;
    float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // Clamping t measures points past an end to that end, which gives lines round caps. A segment
    // without length takes t = 0 instead of dividing by zero, and disc depends on that.
    float t = lengthSquared > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    md::Vec2 nearest = a + ab * t;
    return std::hypot(p.x - nearest.x, p.y - nearest.y);
}

}  // namespace

void MapPicture::blend(int x, int y, Rgba colour, float coverage) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || coverage <= 0) return;
    unsigned char* p =
        &image_.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image_.width) + static_cast<size_t>(x)) * 4];
    // Coverage and the colour's own alpha multiply: half coverage at alpha 200 gives about 0.39 of
    // the new colour.
    float a = std::min(coverage, 1.0f) * static_cast<float>(colour.a) / 255.0f;
    auto mix = [a](unsigned char under, unsigned char over) {
        return static_cast<unsigned char>(
            std::lround(static_cast<float>(under) * (1 - a) + static_cast<float>(over) * a));
    };
    p[0] = mix(p[0], colour.r);
    p[1] = mix(p[1], colour.g);
    p[2] = mix(p[2], colour.b);
    p[3] = 255;
}

void MapPicture::line(md::Vec2 from, md::Vec2 to, Rgba colour, float width) {
    // Half the width plus a pixel for the soft edge; the box is then cut to the picture so that no
    // time goes on pixels outside it.
    const float reach = width / 2 + 1;
    int x0 = static_cast<int>(std::floor(std::min(from.x, to.x) - reach));
    int x1 = static_cast<int>(std::ceil(std::max(from.x, to.x) + reach));
    int y0 = static_cast<int>(std::floor(std::min(from.y, to.y) - reach));
    int y1 = static_cast<int>(std::ceil(std::max(from.y, to.y) + reach));
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, image_.width - 1), y1 = std::min(y1, image_.height - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = distanceToSegment({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, from, to);
            // Coverage fades over one pixel across the edge: at width 3, a pixel centre 1 away
            // gets full colour, 1.5 away gets half, and 2 away gets none.
            blend(x, y, colour, width / 2 + 0.5f - d);
        }
}

void MapPicture::disc(md::Vec2 centre, float radius, Rgba colour) { line(centre, centre, colour, radius * 2); }

void MapPicture::fillBox(int left, int top, int width, int height, Rgba colour) {
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) blend(x, y, colour, 1);
}

void MapPicture::label(md::Vec2 anchor, const std::string& text, Rgba colour, Rgba background, float pixelSize) {
    if (!font_ || text.empty()) return;
    md::TextBlock block = md::layOutText(*font_, text, pixelSize, 10000, 1000, md::TextAlignment::UpperLeft);
    md::LineMetrics metrics = font_->lineMetrics(pixelSize);
    const int pad = 3;
    int width = static_cast<int>(std::ceil(block.width)) + 2 * pad;
    int height = static_cast<int>(std::ceil(metrics.lineHeight)) + 2 * pad;
    // The upper limit is held at 0 or more because std::clamp needs ordered limits: a 140 pixel
    // label on a 100 pixel picture starts at 0 and is cut on the right.
    int left = std::clamp(static_cast<int>(std::lround(anchor.x)) - width / 2, 0, std::max(0, image_.width - width));
    int top = std::clamp(static_cast<int>(std::lround(anchor.y)) - height, 0, std::max(0, image_.height - height));
    fillBox(left, top, width, height, background);
    for (const md::PlacedGlyph& g : block.glyphs) {
        md::GlyphBitmap bitmap = font_->rasterize(g.codepoint, pixelSize);
        // The pen position is relative to the text block, and the bitmap's own offset is added to
        // it.
        int gx = left + pad + static_cast<int>(std::lround(g.penX)) + bitmap.left;
        int gy = top + pad + static_cast<int>(std::lround(g.baseline)) + bitmap.top;
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x)
                blend(gx + x, gy + y, colour,
                      static_cast<float>(bitmap.coverage[static_cast<size_t>(y * bitmap.width + x)]) / 255.0f);
    }
}

}  // namespace app
