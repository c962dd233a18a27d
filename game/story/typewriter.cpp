#include "game/story/typewriter.h"

#include "engine/core/game_object.h"

namespace game {

namespace {

// The length of the UTF-8 sequence a lead byte starts, or 0 for a byte that cannot lead one.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool wellFormed(std::string_view s, size_t at, size_t length) {
    if (length == 0 || at + length > s.size()) return false;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return false;
    return true;
}

}  // namespace

std::vector<std::string> utf16Units(std::string_view utf8) {
    std::vector<std::string> units;
    units.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        size_t length = sequenceLength(static_cast<unsigned char>(utf8[at]));
        if (!wellFormed(utf8, at, length)) length = 1;
        // Characters beyond the basic plane take two units in UTF-16.
        if (length == 4) units.emplace_back();
        units.emplace_back(utf8.substr(at, length));
        at += length;
    }
    return units;
}

void setAllActive(const std::vector<md::Handle<md::GameObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (o) o->setActive(active);
}

}  // namespace game
