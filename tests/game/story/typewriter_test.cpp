// The typing pieces: one per UTF-16 unit, together the line itself.
#include "game/story/typewriter.h"

#include <gtest/gtest.h>

TEST(TypewriterTest, OnePiecePerUtf16UnitGivingTheLineBack) {
    struct Case {
        std::string line;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", {}},
        {"ab", {"a", "b"}},
        {"\xC3\xA9!", {"\xC3\xA9", "!"}},                      // two bytes, one unit
        {"\xE2\x82\xAC", {"\xE2\x82\xAC"}},                    // three bytes, one unit
        {"\xF0\x9F\x9A\x97.", {"", "\xF0\x9F\x9A\x97", "."}},  // beyond the basic plane: two units
        {"a\xFF\xE2\x82", {"a", "\xFF", "\xE2", "\x82"}},      // broken bytes count one each
    };
    for (const Case& c : cases) {
        auto pieces = game::utf16Units(c.line);
        EXPECT_EQ(pieces, c.pieces) << c.line;
        std::string joined;
        for (auto& p : pieces) joined += p;
        EXPECT_EQ(joined, c.line);
    }
}
