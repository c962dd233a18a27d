#pragma once
// The animation controllers of the content folder (animations/<Name>.json), each read and checked
// once and then shared by every animator that names it. A controller with errors is remembered
// with its errors, so every scene that names it reports them.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/registry/content_error.h"

namespace md {

class Registry;

class ControllerLibrary {
public:
    // An empty folder gives a library that holds only the controllers added in code.
    ControllerLibrary(std::filesystem::path folder, const Registry& registry);

    // The controller, or nullptr with its errors (each naming the file and the JSON path).
    std::shared_ptr<const AnimatorController> find(const std::string& name, std::vector<ContentError>& errors);
    // Reads a controller from JSON as if it were animations/<name>.json (tests, tools); returns
    // its errors. Replaces a controller of that name.
    std::vector<ContentError> add(const std::string& name, const nlohmann::json& j);
    // Every controller name: the files of the folder and those added.
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::shared_ptr<const AnimatorController> controller;
        std::vector<ContentError> errors;
        bool exists = false;  // a file or an added controller, not a name that matched nothing
    };
    Entry read(const std::string& name, const std::string& file, const nlohmann::json& j) const;

    std::filesystem::path folder_;
    const Registry& registry_;
    std::map<std::string, Entry> entries_;
};

}  // namespace md
