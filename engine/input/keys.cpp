/*
 * Translates keys to names and back by searching the EnumTraits<Key> table, so both directions
 * agree on spelling.
 */
#include "engine/input/keys.h"

namespace md {

std::string_view keyName(Key key) {
    for (auto& [name, k] : EnumTraits<Key>::values)
        if (k == key) return name;
    return "None";
}

std::optional<Key> keyFromName(std::string_view name) {
    for (auto& [n, k] : EnumTraits<Key>::values)
        if (name == n) return k;
    return std::nullopt;
}

}  // namespace md
