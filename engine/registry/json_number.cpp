/*
 * Narrows parsed JSON numbers to int or float, returning nothing for other JSON kinds and for
 * values the type cannot hold, so callers must test the result.
 */
#include "engine/registry/json_number.h"

#include <cmath>
#include <limits>

namespace md {

std::optional<int> wholeNumber(const nlohmann::json& j) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // Tested before is_number_integer(), which is also true for unsigned values:
    // 18446744073709551615 read as int64_t would become -1 and pass the range check.
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(kMax)) return std::nullopt;
        return static_cast<int>(v);
    }
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v < kMin || v > kMax) return std::nullopt;
        return static_cast<int>(v);
    }
    if (j.is_number_float()) {
        double v = j.get<double>();
        // Compared as doubles before the cast: casting an out-of-range double is undefined.
        if (!(v >= kMin && v <= kMax) || v != std::trunc(v)) return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

std::optional<float> floatNumber(const nlohmann::json& j) {
    if (!j.is_number()) return std::nullopt;
    double v = j.get<double>();
    // Checked while still a double: 1e39 is refused, and 1e-50 passes and becomes 0.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(v);
}

}  // namespace md
