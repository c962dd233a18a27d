#pragma once
// The content folder: the project file (content/build.json: build order, layers, tags, axes),
// the scene files and the object templates.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/registry/read_context.h"
#include "engine/registry/template_ref.h"

namespace md {

class Registry;

class ContentLibrary {
public:
    // An empty folder path gives a library with no scenes or templates and the default layers.
    ContentLibrary(std::filesystem::path folder, const Registry& registry);

    void loadProject(std::vector<ContentError>& errors);
    const std::filesystem::path& folder() const { return folder_; }
    const nlohmann::json& project() const { return project_; }

    const std::vector<std::string>& buildList() const { return buildList_; }
    int buildIndexOf(std::string_view scene) const;
    std::filesystem::path scenePath(std::string_view scene) const;
    std::vector<std::string> sceneFiles() const;

    // Layers 0-31 by name; "Default" is 0.
    int layerIndex(std::string_view name) const;
    const std::string& layerName(int layer) const;
    std::vector<std::string> layerNames() const;
    // With no tag list in the project, any tag is accepted.
    bool tagKnown(std::string_view tag) const;
    const std::vector<std::string>& tags() const { return tags_; }
    const std::vector<Input::Axis>& axes() const { return axes_; }

    // A template by name, read from templates/<name>.json once and kept.
    std::shared_ptr<const Template> findTemplate(const std::string& name, std::string& problem);
    void addTemplate(const std::string& name, nlohmann::json root);
    std::vector<std::string> templateFiles() const;

    // Whether a template has been built once without errors (set by the scene builder).
    enum class Checked { No, Running, Yes };
    Checked& checkedState(const std::string& name) { return checked_[name]; }

private:
    void readLayers(const nlohmann::json& j, ReadContext& ctx);
    void readAxes(const nlohmann::json& j, ReadContext& ctx);

    std::filesystem::path folder_;
    const Registry& registry_;
    nlohmann::json project_ = nlohmann::json::object();
    std::vector<std::string> buildList_;
    std::vector<std::string> layers_;
    std::vector<std::string> tags_;
    std::vector<Input::Axis> axes_;
    std::map<std::string, std::shared_ptr<const Template>> templates_;
    std::map<std::string, std::string> templateProblems_;
    std::map<std::string, Checked> checked_;
};

// Reads a JSON file; on failure returns null and sets `problem` (with the line and column).
nlohmann::json readJsonFile(const std::filesystem::path& file, std::string& problem);

}  // namespace md
