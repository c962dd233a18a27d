#pragma once
// Where each character of a UI text goes inside its rectangle: the text is split at line
// breaks, wrapped at spaces to the rectangle's width (a word longer than the width stays whole
// and runs over), and the block of lines is aligned as the text asks. Lines beyond the
// rectangle's height are still laid out (they run over, as the text's box is only its anchor).
// Positions are pixels from the rectangle's top-left corner, y downwards, pens and baselines on
// whole pixels so glyphs land crisply.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/font_face.h"
#include "engine/ui/text.h"

namespace md {

struct PlacedGlyph {
    char32_t codepoint;
    float penX;      // left end of the glyph's advance on the baseline
    float baseline;  // y of the baseline
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    int lines = 0;
    float width = 0;  // of the widest line
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

TextBlock layOutText(const FontFace& font, std::string_view text, float pixelSize, float boxWidth, float boxHeight,
                     TextAlignment alignment);

}  // namespace md
