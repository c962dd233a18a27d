#pragma once
// Reads what a run's `--dump` file says of its objects, as a test checks how a run ended.
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace md::test {

// The dump a run wrote; throws, naming the file, when it is missing or not JSON.
nlohmann::json readDump(const std::filesystem::path& file);

// The dumped object at `path`, or null when the dump has none.
const nlohmann::json* dumpedObject(const nlohmann::json& dump, std::string_view path);

// The dumped component of `type` on `object` (or on the object at `path`), or a null value.
nlohmann::json dumpedComponent(const nlohmann::json& object, std::string_view type);
nlohmann::json dumpedComponent(const nlohmann::json& dump, std::string_view path, std::string_view type);

// Whether the object at `path` is active in the hierarchy; false when the dump has none.
bool dumpedShown(const nlohmann::json& dump, std::string_view path);

}  // namespace md::test
