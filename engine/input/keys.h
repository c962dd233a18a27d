/*
 * Defines the keys the engine knows and the table of their written names. The enum's values serve
 * as array indices in Input, while the table serves the two name lookups, so a new key needs an
 * entry in both.
 */
#pragma once
#include <optional>
#include <string_view>
#include <utility>

#include "engine/registry/enum_traits.h"

namespace md {

enum class Key : unsigned char {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Return, Escape, Space, Tab, Backspace,
    Left, Right, Up, Down,
    LeftControl, RightControl, LeftShift, RightShift, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // Must stay last: its value is the number of entries before it, None included, and Input sizes
    // its key arrays by it.
    Count
};

// The key's name as input timelines and scene files write it ("A", "0", "Return", "LeftControl").
std::string_view keyName(Key key);
// Needs an exact match, including case. "None" is in the table and gives Key::None, not an empty
// result, so a caller that wants a real key must test for both.
std::optional<Key> keyFromName(std::string_view name);

template <>
struct EnumTraits<Key> {
    static constexpr const char* typeName = "Key";
    // Entries are found by searching, so their order need not follow the enum. A key left out
    // would be named "None" and could not be found by name.
    static constexpr std::pair<const char*, Key> values[] = {
        {"None", Key::None}, {"A", Key::A}, {"B", Key::B}, {"C", Key::C}, {"D", Key::D}, {"E", Key::E},
        {"F", Key::F}, {"G", Key::G}, {"H", Key::H}, {"I", Key::I}, {"J", Key::J}, {"K", Key::K},
        {"L", Key::L}, {"M", Key::M}, {"N", Key::N}, {"O", Key::O}, {"P", Key::P}, {"Q", Key::Q},
        {"R", Key::R}, {"S", Key::S}, {"T", Key::T}, {"U", Key::U}, {"V", Key::V}, {"W", Key::W},
        {"X", Key::X}, {"Y", Key::Y}, {"Z", Key::Z}, {"0", Key::Alpha0}, {"1", Key::Alpha1},
        {"2", Key::Alpha2}, {"3", Key::Alpha3}, {"4", Key::Alpha4}, {"5", Key::Alpha5},
        {"6", Key::Alpha6}, {"7", Key::Alpha7}, {"8", Key::Alpha8}, {"9", Key::Alpha9},
        {"Return", Key::Return}, {"Escape", Key::Escape}, {"Space", Key::Space}, {"Tab", Key::Tab},
        {"Backspace", Key::Backspace}, {"Left", Key::Left}, {"Right", Key::Right}, {"Up", Key::Up},
        {"Down", Key::Down}, {"LeftControl", Key::LeftControl}, {"RightControl", Key::RightControl},
        {"LeftShift", Key::LeftShift}, {"RightShift", Key::RightShift}, {"LeftAlt", Key::LeftAlt},
        {"RightAlt", Key::RightAlt}, {"F1", Key::F1}, {"F2", Key::F2}, {"F3", Key::F3}, {"F4", Key::F4},
        {"F5", Key::F5}, {"F6", Key::F6}, {"F7", Key::F7}, {"F8", Key::F8}, {"F9", Key::F9},
        {"F10", Key::F10}, {"F11", Key::F11}, {"F12", Key::F12}};
};

}  // namespace md
