/*
 * Reads build.json into the scene order, layers, tags and axes, and finds scenes and templates by
 * name below the content folder. loadProject fills the lists that the lookups answer from; until
 * then only the default layer exists and any tag is accepted. Templates are read on first request
 * and then kept, failures included, so asking again costs no disk access. Problems in the project
 * file are collected with their JSON path, so one load can report several.
 */
#include "engine/scene/content_library.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/registry/enum_traits.h"
#include "engine/registry/registry.h"
#include "engine/scene/content_json.h"

namespace md {
namespace {

// A key outside this list is reported as unknown, so a section that a registered project check
// reads must be listed here too.
const std::vector<std::string> kProjectKeys = {"scenes", "layers", "tags", "axes", "collisions", "links", "ads"};

// A template name is a path below templates/ with "/" between folders ("city/RoadStraight"): each
// part is a plain file name (no empty, "." or ".." part, no backslash, not over-long), so a name in
// a scene cannot reach a file outside that folder.
bool usableTemplateName(const std::string& name, std::string& problem) {
    // "city/RoadStraight" is checked as "city" and then "RoadStraight". "a//b" yields an empty
    // middle part and "a/" an empty last one, so both are refused, as is an empty name.
    size_t start = 0;
    while (true) {
        const size_t end = name.find('/', start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!usableFileName(part, problem)) {
            // With a single part the message already quotes the whole name; otherwise the full
            // name is put in front of it.
            if (part != name) problem = "\"" + name + "\": " + problem;
            return false;
        }
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}
}  // namespace

// Failure shows in `problem`, not in the result: a file holding just null also returns null, with
// no problem set. `problem` is left untouched on success, so callers must pass it in empty.
nlohmann::json readJsonFile(const std::filesystem::path& file, std::string& problem) {
    std::ifstream in(file);
    if (!in) {
        problem = "cannot read the file";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseContentJson(text.str(), problem);
}

ContentLibrary::ContentLibrary(std::filesystem::path folder, const Registry& registry)
    : folder_(std::move(folder)), registry_(registry) {
    // All 32 slots exist from the start, so a layer number from 0 to 31 is a valid index; an empty
    // name marks an unused layer.
    layers_.assign(32, "");
    layers_[0] = "Default";
}

// Call once per library: scenes, tags and axes are appended to their lists without clearing them
// first.
void ContentLibrary::loadProject(std::vector<ContentError>& errors) {
    ReadContext ctx("build.json", registry_, nullptr);
    std::string problem;
    project_ = readJsonFile(folder_ / "build.json", problem);
    if (!problem.empty()) {
        errors.push_back({(folder_ / "build.json").string(), "", problem});
        // After an unreadable file project_ is still an object, just without keys. A readable file
        // whose root is not an object is kept as it was read, so users of project_ have to test
        // for that.
        project_ = nlohmann::json::object();
        return;
    }
    if (!project_.is_object()) {
        ctx.error("expected an object with \"scenes\"");
    } else {
        for (auto& [key, value] : project_.items())
            if (std::find(kProjectKeys.begin(), kProjectKeys.end(), key) == kProjectKeys.end()) {
                ReadContext::Scope s(ctx, key);
                ctx.error(unknownNameMessage("key", key, kProjectKeys));
            }
        ReadContext::Scope s(ctx, "scenes");
        // A missing key becomes null here and so gets the same error as an empty list or a wrong
        // type.
        const auto& scenes = project_.value("scenes", nlohmann::json());
        if (!scenes.is_array() || scenes.empty()) {
            ctx.error("expected the list of scene names in build order");
        } else {
            for (size_t i = 0; i < scenes.size(); ++i) {
                ReadContext::Scope item(ctx, i);
                if (!scenes[i].is_string()) {
                    ctx.error("expected a scene name");
                    continue;
                }
                std::string name = scenes[i].get<std::string>();
                std::string problem;
                std::error_code missing;
                if (!usableFileName(name, problem)) ctx.error(problem);
                else if (!std::filesystem::exists(scenePath(name), missing))
                    ctx.error("no scene file scenes/" + name + ".json");
                // A name with an error is added all the same, to hold its place: in ["A", "Gone",
                // "B"], B keeps build index 2 even when Gone has no file.
                buildList_.push_back(name);
            }
        }
    }
    if (project_.is_object()) {
        if (project_.contains("layers")) {
            ReadContext::Scope s(ctx, "layers");
            readLayers(project_["layers"], ctx);
        }
        if (project_.contains("tags")) {
            ReadContext::Scope s(ctx, "tags");
            const auto& t = project_["tags"];
            if (!t.is_array()) ctx.error("expected a list of tag names");
            else
                for (auto& tag : t)
                    if (tag.is_string()) tags_.push_back(tag.get<std::string>());
                    else ctx.error("tags are strings");
        }
        if (project_.contains("axes")) {
            ReadContext::Scope s(ctx, "axes");
            readAxes(project_["axes"], ctx);
        }
    }
    // The context knows the file only by its short name; each error gets the full path here,
    // matching the one reported for an unreadable file.
    for (auto e : ctx.errors()) {
        e.file = (folder_ / "build.json").string();
        errors.push_back(e);
    }
}

void ContentLibrary::readLayers(const nlohmann::json& j, ReadContext& ctx) {
    // A list that is too long is refused whole and leaves the layers unchanged. A shorter one
    // replaces only the first entries.
    if (!j.is_array() || j.size() > 32) return ctx.error("expected up to 32 layer names, index = layer number");
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(ctx, i);
        if (!j[i].is_string()) ctx.error("expected a layer name (\"\" for an unused layer)");
        else layers_[i] = j[i].get<std::string>();
    }
    // Tested after the loop, on the stored name: an entry 0 that is not a string left "Default" in
    // place and gets only its type error.
    if (layers_[0] != "Default") ctx.error("layer 0 must be \"Default\"");
}

void ContentLibrary::readAxes(const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_array()) return ctx.error("expected a list of axes {\"name\", \"positive\", \"negative\"}");
    std::vector<std::string> keyNames;
    // Gathered only for the message about an unknown key.
    for (auto& [n, k] : EnumTraits<Key>::values) keyNames.emplace_back(n);
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(ctx, i);
        const auto& a = j[i];
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string()) {
            ctx.error("an axis needs a \"name\"");
            continue;
        }
        Input::Axis axis;
        axis.name = a["name"].get<std::string>();
        for (const char* side : {"positive", "negative"}) {
            if (!a.contains(side)) continue;
            ReadContext::Scope sideScope(ctx, side);
            if (!a[side].is_array()) {
                ctx.error("expected a list of key names");
                continue;
            }
            for (auto& k : a[side]) {
                // An entry that is not a string takes the same error path as an unknown name, and
                // its JSON text stands in for the name.
                auto key = k.is_string() ? keyFromName(k.get<std::string>()) : std::nullopt;
                if (!key) {
                    ctx.error(unknownNameMessage("key", k.is_string() ? k.get<std::string>() : k.dump(), keyNames));
                    continue;
                }
                (std::string(side) == "positive" ? axis.positive : axis.negative).push_back(*key);
            }
        }
        // An axis with bad keys is still added with the keys that could be read; only one without
        // a name is dropped.
        axes_.push_back(std::move(axis));
    }
}

int ContentLibrary::buildIndexOf(std::string_view scene) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == scene) return static_cast<int>(i);
    return -1;
}

std::filesystem::path ContentLibrary::scenePath(std::string_view scene) const {
    return folder_ / "scenes" / (std::string(scene) + ".json");
}

// The error code makes a missing folder give an empty list instead of an exception. Directory
// order is unspecified, so sorting keeps the result the same from run to run.
std::vector<std::string> ContentLibrary::sceneFiles() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(folder_ / "scenes", ec))
        if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

int ContentLibrary::layerIndex(std::string_view name) const {
    // Unused layers are skipped, so looking up "" gives -1 and not the first unused number.
    for (size_t i = 0; i < layers_.size(); ++i)
        if (!layers_[i].empty() && layers_[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& ContentLibrary::layerName(int layer) const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? layers_[static_cast<size_t>(layer)] : none;
}

// Positions here are not layer numbers: with only layers 0 and 5 named, layer 5 comes second.
std::vector<std::string> ContentLibrary::layerNames() const {
    std::vector<std::string> out;
    for (auto& l : layers_)
        if (!l.empty()) out.push_back(l);
    return out;
}

bool ContentLibrary::tagKnown(std::string_view tag) const {
    // A project that lists no tags accepts any tag; listing one turns the check on.
    if (tags_.empty() || tag == "Untagged") return true;
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

std::shared_ptr<const Template> ContentLibrary::findTemplate(const std::string& name, std::string& problem) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    if (auto it = templateProblems_.find(name); it != templateProblems_.end()) {
        problem = it->second;
        return nullptr;
    }
    std::filesystem::path file = folder_ / "templates" / (name + ".json");
    std::string nameProblem;
    std::error_code missing;
    // The name is checked before the disk is touched, so one with ".." parts is never looked up.
    if (!usableTemplateName(name, nameProblem)) {
        problem = "template " + nameProblem;
        templateProblems_[name] = problem;
        return nullptr;
    }
    // Without a content folder only templates given through addTemplate can be found.
    if (folder_.empty() || !std::filesystem::exists(file, missing)) {
        problem = unknownNameMessage("template", name, templateFiles());
        templateProblems_[name] = problem;
        return nullptr;
    }
    std::string readProblem;
    nlohmann::json root = readJsonFile(file, readProblem);
    if (!readProblem.empty() || !root.is_object()) {
        problem = "template " + file.string() + ": " + (readProblem.empty() ? "expected one object" : readProblem);
        templateProblems_[name] = problem;
        return nullptr;
    }
    auto t = std::make_shared<Template>(Template{name, file.string(), std::move(root)});
    templates_[name] = t;
    return t;
}

// Replaces any template of that name and forgets an earlier failure. Callers still holding the old
// one keep it alive through their shared pointer. The path is only a label; nothing is written.
void ContentLibrary::addTemplate(const std::string& name, nlohmann::json root) {
    templates_[name] = std::make_shared<Template>(Template{name, "templates/" + name + ".json", std::move(root)});
    templateProblems_.erase(name);
}

std::vector<std::string> ContentLibrary::templateFiles() const {
    std::vector<std::string> out;
    for (auto& [name, t] : templates_) out.push_back(name);
    std::error_code ec;
    // Sub-folders group templates ("city/RoadStraight"); their names carry the folder.
    const std::filesystem::path root = folder_ / "templates";
    for (auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string name = std::filesystem::relative(entry.path(), root, ec).replace_extension().generic_string();
        std::string unusable;
        // Files that findTemplate would refuse by name are left out.
        if (!ec && usableTemplateName(name, unusable)) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    // A template already loaded from disk comes from both the cache and the folder; unique drops
    // the repeat because sorting has put the two side by side.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace md
