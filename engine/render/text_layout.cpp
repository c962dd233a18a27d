/*
 * Turns UTF-8 text into glyph positions inside a box. The bytes are decoded to code points, cut
 * into paragraphs at newlines, and each paragraph is filled word by word into lines measured with
 * the font's advances and kerning. Only when all lines are known can the block's height be aligned
 * in the box; each line is then aligned by its own width and its glyphs placed from left to right.
 */
#include "engine/render/text_layout.h"

#include <cmath>

namespace md {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Line {
    std::u32string text;
    float width = 0;
};

// 0 left or top, 0.5 centre, 1 right or bottom.
float horizontalShare(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperLeft:
        case TextAlignment::MiddleLeft:
        case TextAlignment::LowerLeft: return 0;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight: return 1;
        default: return 0.5f;
    }
}

float verticalShare(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperLeft:
        case TextAlignment::UpperCenter:
        case TextAlignment::UpperRight: return 0;
        case TextAlignment::LowerLeft:
        case TextAlignment::LowerCenter:
        case TextAlignment::LowerRight: return 1;
        default: return 0.5f;
    }
}

class LineBreaker {
public:
    LineBreaker(const FontFace& font, float pixelSize, float boxWidth)
        : font_(font), size_(pixelSize), boxWidth_(boxWidth) {}

    // Returns at least one line: an empty paragraph passes one empty word through the loop, so a
    // blank line in the text keeps its height.
    std::vector<Line> breakParagraph(const std::u32string& paragraph) {
        std::vector<Line> lines(1);
        size_t start = 0;
        while (start <= paragraph.size()) {
            size_t end = paragraph.find(U' ', start);
            if (end == std::u32string::npos) end = paragraph.size();
            addWord(lines, paragraph.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    float measure(const std::u32string& s) const {
        float w = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            w += font_.advance(s[i], size_);
            if (i + 1 < s.size()) w += font_.kerning(s[i], s[i + 1], size_);
        }
        return w;
    }

private:
    void addWord(std::vector<Line>& lines, const std::u32string& word) {
        Line& line = lines.back();
        // The joined line is measured anew as a whole, because the kerning on both sides of the
        // space counts towards its width.
        std::u32string joined = line.text.empty() ? word : line.text + U" " + word;
        float width = measure(joined);
        // The first word of a line is taken whatever its width. The small tolerance keeps float
        // rounding from wrapping a line that just fills the box.
        if (!line.text.empty() && width > boxWidth_ + 0.01f) {
            lines.push_back({word, measure(word)});
            return;
        }
        line.text = std::move(joined);
        line.width = width;
    }

    const FontFace& font_;
    float size_;
    float boxWidth_;
};

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask strips the length bits: for C3 A9, extra is 1, C3 & 1F gives 3, and the loop
        // makes (3 << 6) | 29 = E9 (all hex but the shift).
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next >> 6) != 2) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Only the lead byte is skipped, so the bytes after it are read afresh: E2 41 42 gives
            // U+FFFD, A, B.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TextBlock layOutText(const FontFace& font, std::string_view text, float pixelSize, float boxWidth, float boxHeight,
                     TextAlignment alignment) {
    TextBlock block;
    if (text.empty() || pixelSize <= 0) return block;
    LineBreaker breaker(font, pixelSize, boxWidth);
    std::vector<Line> lines;
    std::u32string all = decodeUtf8(text);
    size_t start = 0;
    // `<=` lets a final newline open one more, empty line: "a\n" makes two lines.
    while (start <= all.size()) {
        size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string paragraph = all.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
        for (Line& l : breaker.breakParagraph(paragraph)) lines.push_back(std::move(l));
        start = end + 1;
    }
    const LineMetrics m = font.lineMetrics(pixelSize);
    // With ascent 12, descent 4 and line height 20, three lines are 2 * 20 + 16 = 56 high; centred
    // in a box of 100 the top is 22 and the baselines are 34, 54 and 74.
    const float blockHeight = m.lineHeight * static_cast<float>(lines.size() - 1) + m.ascent + m.descent;
    const float top = (boxHeight - blockHeight) * verticalShare(alignment);
    const float share = horizontalShare(alignment);
    block.lines = static_cast<int>(lines.size());
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        block.width = std::max(block.width, line.width);
        float baseline = std::round(top + m.ascent + m.lineHeight * static_cast<float>(n));
        float pen = std::round((boxWidth - line.width) * share);
        for (size_t i = 0; i < line.text.size(); ++i) {
            char32_t c = line.text[i];
            // The pen itself keeps its fraction, so rounding does not add up: advances of 7.4
            // without kerning land on 0, 7, 15, 22.
            block.glyphs.push_back({c, std::round(pen), baseline});
            pen += font.advance(c, pixelSize);
            if (i + 1 < line.text.size()) pen += font.kerning(c, line.text[i + 1], pixelSize);
        }
    }
    return block;
}

}  // namespace md
