// Laying texts out in their rectangles with the UI's font (no GL needed).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/text_layout.h"

namespace md {
namespace {

// The font is loaded afresh for each test. Where none can be loaded, the skip in SetUp keeps the
// test body from running, so the tests use `font` without checking it.
class TextLayout : public ::testing::Test {
protected:
    void SetUp() override {
        std::string problem;
        font = FontFace::load(defaultFontFile(), problem);
        if (!font) GTEST_SKIP() << "no font: " << problem;
    }
    // The baselines of the laid-out lines, top first.
    static std::vector<float> baselines(const TextBlock& b) {
        std::vector<float> out;
        for (auto& g : b.glyphs)
            if (out.empty() || out.back() != g.baseline) out.push_back(g.baseline);
        return out;
    }
    std::unique_ptr<FontFace> font;
};

TEST_F(TextLayout, WrapsAtSpacesToTheWidthAndKeepsALongWordWhole) {
    const float size = 20;
    const float word = font->advance(U'a', size) * 5;  // "aaaaa"
    TextBlock oneLine = layOutText(*font, "aaaaa aaaaa", size, 1000, 100, TextAlignment::UpperLeft);
    EXPECT_EQ(oneLine.lines, 1);
    // Seven and a half letters of room hold one five-letter word but not both, which need ten
    // letters and a space, so the line must break at the space.
    TextBlock two = layOutText(*font, "aaaaa aaaaa", size, word * 1.5f, 100, TextAlignment::UpperLeft);
    EXPECT_EQ(two.lines, 2);
    EXPECT_EQ(two.glyphs.size(), 10u);  // the space where the line broke is not drawn
    // Ten letters in room for five, with no space to break at: the text stays on one line and the
    // reported width exceeds the limit.
    TextBlock narrow = layOutText(*font, "aaaaaaaaaa", size, word, 100, TextAlignment::UpperLeft);
    EXPECT_EQ(narrow.lines, 1);
    EXPECT_GT(narrow.width, word);
    // The empty middle line counts as a line but yields no glyph, so "b" sits two line heights
    // below "a". The tolerance of a pixel leaves room for rounded baselines.
    TextBlock broken = layOutText(*font, "a\n\nb", size, 1000, 100, TextAlignment::UpperLeft);
    EXPECT_EQ(broken.lines, 3);
    ASSERT_EQ(broken.glyphs.size(), 2u);
    EXPECT_NEAR(broken.glyphs[1].baseline - broken.glyphs[0].baseline, 2 * font->lineMetrics(size).lineHeight, 1.0f);
}

TEST_F(TextLayout, AlignsTheBlockOfLinesInTheRectangle) {
    struct Case {
        TextAlignment alignment;
        float xShare, yShare;  // where the line sits: 0 left/top, 0.5 centre, 1 right/bottom
    };
    const Case cases[] = {{TextAlignment::UpperLeft, 0, 0},     {TextAlignment::MiddleCenter, 0.5f, 0.5f},
                          {TextAlignment::LowerRight, 1, 1},    {TextAlignment::UpperCenter, 0.5f, 0},
                          {TextAlignment::MiddleLeft, 0, 0.5f}, {TextAlignment::LowerLeft, 0, 1}};
    const float size = 24, w = 400, h = 200;
    const LineMetrics m = font->lineMetrics(size);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        TextBlock b = layOutText(*font, "Score", size, w, h, c.alignment);
        ASSERT_FALSE(b.glyphs.empty());
        // The share divides the room left over: a block 100 wide in 400, centred, starts at (400 -
        // 100) * 0.5 = 150.
        EXPECT_NEAR(b.glyphs.front().penX, (w - b.width) * c.xShare, 1.0f);
        // Vertically the spare room is the height less ascent and descent; adding the ascent goes
        // from the line's top down to its baseline.
        EXPECT_NEAR(b.glyphs.front().baseline, (h - m.ascent - m.descent) * c.yShare + m.ascent, 1.0f);
    }
}

TEST_F(TextLayout, PensAndBaselinesSitOnWholePixels) {
    // The fractional size and rectangle make centred positions unlikely to be whole unless the
    // layout rounds them.
    TextBlock b = layOutText(*font, "00 : 12 : 50", 17.0f, 333.3f, 77.7f, TextAlignment::MiddleCenter);
    for (auto& g : b.glyphs) {
        EXPECT_EQ(g.penX, std::round(g.penX));
        EXPECT_EQ(g.baseline, std::round(g.baseline));
    }
}

TEST(Utf8, DecodesCodePointsAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // For two bytes, c3 97 gives 3 * 64 + 23 = 215, which is U+00D7. A broken sequence becomes a
    // single U+FFFD, and the character after it is kept.
    const Case cases[] = {{"Score", U"Score"},
                          {"3 \xc3\x97 2", U"3 \u00d7 2"},      // two bytes
                          {"\xe2\x80\xa6", U"\u2026"},          // three
                          {"\xf0\x9f\x9a\x97", U"\U0001F697"},  // four
                          {"a\xffz", U"a\uFFFDz"},              // a byte that starts nothing
                          {"a\xc3", U"a\uFFFD"},                // cut short at the end
                          {"\xe2(b", U"\uFFFD(b"}};             // continuation missing
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace md
