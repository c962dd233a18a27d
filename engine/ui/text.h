/*
 * Declares the text element as a graphic with a string, a font size and an alignment, so opacity,
 * cross-fades and drawing work as for other graphics. The enum's name table and the reflected
 * fields describe it to the registry.
 */
#pragma once
// A line or block of text on the UI. Texts do not catch pointers unless asked, so a button's
// label never covers the button.
#include <string>

#include "engine/registry/enum_traits.h"
#include "engine/registry/registry.h"
#include "engine/ui/graphic.h"

namespace md {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Pairs each alignment with its name; a new enumerator needs its own pair to be listed here.
template <>
struct EnumTraits<TextAlignment> {
    static constexpr const char* typeName = "TextAlignment";
    static constexpr std::pair<const char*, TextAlignment> values[] = {
        {"UpperLeft", TextAlignment::UpperLeft},       {"UpperCenter", TextAlignment::UpperCenter},
        {"UpperRight", TextAlignment::UpperRight},     {"MiddleLeft", TextAlignment::MiddleLeft},
        {"MiddleCenter", TextAlignment::MiddleCenter}, {"MiddleRight", TextAlignment::MiddleRight},
        {"LowerLeft", TextAlignment::LowerLeft},       {"LowerCenter", TextAlignment::LowerCenter},
        {"LowerRight", TextAlignment::LowerRight}};
};

class Text : public Graphic {
public:
    // Runs after Graphic's default of true is set; the field stays reflected through Graphic, so a
    // text can still opt in.
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 24;  // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;

    // Taken by value and moved, so a temporary string is not copied.
    void setText(std::string s) { text = std::move(s); }

    void describe(nlohmann::json& out) const override;

    static void reflect(Reflector<Text>& r) {
        r.inherit<Graphic>()
            .field<&Text::text>("text")
            .field<&Text::fontSize>("fontSize")
            .field<&Text::alignment>("alignment")
            .op<&Text::setText>("setText");
    }
};

}  // namespace md
