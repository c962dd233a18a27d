/*
 * Suggests a correction for a misspelt name by measuring its edit distance to every known name and
 * keeping the nearest, provided it is near enough.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/registry/enum_traits.h"

namespace md {
namespace {

// Levenshtein distance ignoring case, in one row: row[j] is the cost of turning the first i
// letters of a into the first j of b. diagonal saves the previous row's j-1 entry before it is
// overwritten.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string nearestName(const std::string& given, const std::vector<std::string>& known) {
    std::string best;
    size_t bestDistance = SIZE_MAX;
    for (auto& k : known) {
        size_t d = editDistance(given, k);
        // Strict, so the earlier name wins a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    // A likely typo: a few letters off, relative to the length of the name.
    size_t allowed = std::max<size_t>(2, given.size() / 3);
    // "Helicoptr" has 9 letters, so 3 edits are allowed and "Helicopter" at distance 1 is offered.
    // With no known names bestDistance stays SIZE_MAX and the result is empty.
    return bestDistance <= allowed ? best : std::string();
}

std::string unknownNameMessage(const std::string& what, const std::string& given,
                               const std::vector<std::string>& known) {
    std::string m = "unknown " + what + " \"" + given + "\"";
    std::string near = nearestName(given, known);
    if (!near.empty()) m += "; did you mean \"" + near + "\"?";
    return m;
}

}  // namespace md
