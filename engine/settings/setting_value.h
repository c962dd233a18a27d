#pragma once
// One stored setting and the set of them, as the store keeps them in memory.
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace md {

using SettingValue = std::variant<int, float, std::string>;

// Ordered with a transparent comparison, so a string_view key finds an entry without a copy.
using SettingValues = std::map<std::string, SettingValue, std::less<>>;

// The name of the value's kind as written in the `kind` column.
inline std::string_view kindName(const SettingValue& value) {
    switch (value.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "string";
    }
}

}  // namespace md
