/*
 * Loads controllers by name on first request and keeps the outcome, good or bad, in a map, so a
 * later request for that name does not go back to the disk. Both find() and add() parse through
 * read(), which stores a controller together with the errors of its own context. Replacing an
 * entry leaves pointers already handed out valid, since they share ownership of the old
 * controller.
 */
#include "engine/anim/controller_library.h"

#include <algorithm>

#include "engine/anim/controller_reader.h"
#include "engine/registry/enum_traits.h"
#include "engine/scene/content_json.h"
#include "engine/scene/content_library.h"

namespace md {
ControllerLibrary::ControllerLibrary(std::filesystem::path folder, const Registry& registry)
    : folder_(std::move(folder)), registry_(registry) {}

std::shared_ptr<const AnimatorController> ControllerLibrary::find(const std::string& name,
                                                                  std::vector<ContentError>& errors) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        std::filesystem::path file = folder_ / "animations" / (name + ".json");
        Entry entry;
        std::error_code ec;
        std::string nameProblem;
        // A controller name is a file name in animations/, never a path elsewhere.
        if (!usableFileName(name, nameProblem)) {
            entry.errors.push_back({(folder_ / "animations").string(), "", "animation controller " + nameProblem});
        } else if (folder_.empty() || !std::filesystem::exists(file, ec)) {
            entry.errors.push_back({file.string(), "", unknownNameMessage("animation controller", name, names())});
        } else {
            std::string problem;
            nlohmann::json j = readJsonFile(file, problem);
            if (!problem.empty()) entry.errors.push_back({file.string(), "", problem});
            else entry = read(name, file.string(), j);
            // Set after the assignment above, which would overwrite it with a fresh entry's false.
            // A file that fails to parse still counts as an existing name, while a name that
            // matched nothing stays out of names().
            entry.exists = true;
        }
        it = entries_.emplace(name, std::move(entry)).first;
    }
    errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
    return it->second.controller;
}

std::vector<ContentError> ControllerLibrary::add(const std::string& name, const nlohmann::json& j) {
    Entry entry = read(name, "animations/" + name + ".json", j);
    entry.exists = true;
    std::vector<ContentError> errors = entry.errors;
    entries_[name] = std::move(entry);
    return errors;
}

ControllerLibrary::Entry ControllerLibrary::read(const std::string& name, const std::string& file,
                                                 const nlohmann::json& j) const {
    ReadContext ctx(file, registry_, nullptr);
    Entry entry;
    entry.controller = readController(name, j, ctx);
    entry.errors = ctx.errors();
    return entry;
}

std::vector<std::string> ControllerLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [name, entry] : entries_)
        if (entry.exists) out.push_back(name);
    // With an error code, a missing animations folder gives an empty listing instead of an
    // exception.
    std::error_code ec;
    if (!folder_.empty())
        for (auto& file : std::filesystem::directory_iterator(folder_ / "animations", ec))
            if (file.path().extension() == ".json") out.push_back(file.path().stem().string());
    // A controller already read from disk is listed twice, and unique() drops only neighbours, so
    // sorting comes first: Bird, Door, Bird becomes Bird, Door.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace md
