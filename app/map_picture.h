#pragma once
// Drawing over the map's rendered ground on the CPU: smooth lines of a width, outlines, discs and
// labels in boxes. Points are pixels from the picture's top-left corner, y downwards.
#include <string>

#include "engine/math/vec.h"
#include "engine/render/font_face.h"
#include "engine/render/png_file.h"

namespace app {

struct Rgba {
    unsigned char r = 0, g = 0, b = 0, a = 255;
};

class MapPicture {
public:
    // Without a font, labels are left out.
    MapPicture(md::RgbaImage image, const md::FontFace* font) : image_(std::move(image)), font_(font) {}

    void line(md::Vec2 from, md::Vec2 to, Rgba colour, float width);
    void disc(md::Vec2 centre, float radius, Rgba colour);
    // Text in a box whose bottom middle is at `anchor`, kept inside the picture.
    void label(md::Vec2 anchor, const std::string& text, Rgba colour, Rgba background, float pixelSize = 15);

    const md::RgbaImage& image() const { return image_; }

private:
    void blend(int x, int y, Rgba colour, float coverage);
    void fillBox(int left, int top, int width, int height, Rgba colour);

    md::RgbaImage image_;
    const md::FontFace* font_;
};

}  // namespace app
