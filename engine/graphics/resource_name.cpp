/*
 * Checks a name part by part, where parts are divided by '/', and refuses the whole name at the
 * first part that is empty, begins with '.' or holds another character.
 */
#include "engine/graphics/resource_name.h"

namespace md {
namespace {

bool plainCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
           c == '-' || c == '(' || c == ')' || c == '.';
}

}  // namespace

bool isResourceName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    size_t start = 0;
    // The bound is inclusive so that a trailing '/' still yields a last, empty part: for "a/"
    // start reaches 2, the size, and the name is refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part.front() == '.') return false;
        for (char c : part)
            if (!plainCharacter(c)) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace md
