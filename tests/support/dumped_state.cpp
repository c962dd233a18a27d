/*
 * Parses a dump into JSON, then finds objects by exact path and components by exact type with
 * linear searches; the path-based helpers go through dumpedObject.
 */
#include "tests/support/dumped_state.h"

#include <fstream>
#include <stdexcept>

namespace md::test {

nlohmann::json readDump(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("no dump at " + file.string());
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// The result points into `dump`, so it is valid only while that value lives unchanged; don't pass
// a temporary.
const nlohmann::json* dumpedObject(const nlohmann::json& dump, std::string_view path) {
    // Indexing a const JSON object with a missing key is undefined, so the key is checked first.
    if (!dump.contains("objects")) return nullptr;
    for (const auto& o : dump["objects"])
        if (o.value("path", "") == path) return &o;
    return nullptr;
}

// Returns a copy of the first match, and nullptr converts to a JSON null.
nlohmann::json dumpedComponent(const nlohmann::json& object, std::string_view type) {
    if (!object.contains("components")) return nullptr;
    for (const auto& c : object["components"])
        if (c.value("type", "") == type) return c;
    return nullptr;
}

nlohmann::json dumpedComponent(const nlohmann::json& dump, std::string_view path, std::string_view type) {
    const nlohmann::json* o = dumpedObject(dump, path);
    return o ? dumpedComponent(*o, type) : nullptr;
}

bool dumpedShown(const nlohmann::json& dump, std::string_view path) {
    const nlohmann::json* o = dumpedObject(dump, path);
    return o && o->value("activeInHierarchy", false);
}

}  // namespace md::test
