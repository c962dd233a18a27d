#pragma once
// Parsing the text of a content file (scene, template, build.json, animation controller, mesh)
// into JSON that every reader can walk safely: malformed text, a number beyond a double's range
// (1e400) and nesting too deep for the readers' recursion are refused with the line, column and
// JSON path of the place, instead of an exception or a stack overflow further on.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace md {

// Deeper than any sensible content (the shipped files nest 15 levels); the readers recurse once
// or twice a level, which this keeps far inside any thread's stack.
constexpr int kMaxJsonNesting = 128;
// Names that become file names (scenes, templates) and object names: far below the file
// system's 255 bytes, far above any name a designer types.
constexpr size_t kMaxNameLength = 100;

// Null with `problem` set when the text cannot be used.
nlohmann::json parseContentJson(std::string_view text, std::string& problem);

// Whether `name` can name a scene or template file: not empty, no folder separators, not "." or
// "..", and at most kMaxNameLength bytes. `problem` says why not.
bool usableFileName(const std::string& name, std::string& problem);

}  // namespace md
