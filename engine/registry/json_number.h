#pragma once
// Numbers from content files as the field types hold them. JSON numbers are doubles or 64-bit
// integers; a plain conversion would wrap 2^31 to -2147483648 and turn 1e300 into infinity, so a
// number that does not fit its field is refused instead, with a message saying what fits.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace md {

// A whole number inside int's range (2.0 counts as whole); nothing otherwise.
std::optional<int> wholeNumber(const nlohmann::json& j);
// Any number inside float's finite range (one too small for a float rounds towards 0).
std::optional<float> floatNumber(const nlohmann::json& j);

// What a field of each kind takes, for messages.
inline const char* kWholeNumberRange = "a whole number from -2147483648 to 2147483647";
inline const char* kFloatRange = "a number within +-3.4e38";

}  // namespace md
