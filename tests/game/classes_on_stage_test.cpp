// Every script class the game registers stands in a scene the game ships: in a scene of the build
// list, or in a template such a scene places or names in a template field, however deep. A class
// that stands nowhere is code no player meets, and the test names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/registry/registry.h"
#include "engine/scene/content_library.h"
#include "engine/setup/engine_setup.h"
#include "game/register_game.h"
#include "packages/common/packages_setup.h"

namespace {

// The classes the game adds to the engine's and the packages' own, leaving out abstract ones.
std::set<std::string> gameClasses(const md::Registry& all) {
    md::Registry base;
    md::registerEngineClasses(base);
    pkg::registerPackageClasses(base);
    std::set<std::string> names;
    for (const std::string& name : all.classNames()) {
        const md::ClassInfo* info = all.find(name);
        if (info->create && !base.find(name)) names.insert(name);
    }
    return names;
}

// Collects the component classes of scene objects, following template placements and the
// templates that template-valued fields name.
class StageWalker {
public:
    StageWalker(md::ContentLibrary& library, const md::Registry& registry) : library_(library), registry_(registry) {}

    void object(const nlohmann::json& o) {
        if (!o.is_object()) return;
        if (o.contains("template") && o["template"].is_string()) placeTemplate(o["template"].get<std::string>());
        for (const char* key : {"children", "overrides"})
            if (o.contains(key) && o[key].is_array())
                for (const nlohmann::json& child : o[key]) object(child);
        if (o.contains("components") && o["components"].is_array())
            for (const nlohmann::json& c : o["components"]) component(c);
    }

    const std::set<std::string>& classes() const { return classes_; }
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void component(const nlohmann::json& c) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) return;
        const std::string type = c["type"].get<std::string>();
        classes_.insert(type);
        const md::ClassInfo* info = registry_.find(type);
        if (!info) return;
        for (const auto& [key, value] : c.items()) {
            const md::FieldInfo* field = info->field(key);
            if (!field) continue;
            if (field->typeName == "template" && value.is_string()) placeTemplate(value.get<std::string>());
            if (field->typeName == "list of template" && value.is_array())
                for (const nlohmann::json& name : value)
                    if (name.is_string()) placeTemplate(name.get<std::string>());
        }
    }

    void placeTemplate(const std::string& name) {
        if (!visited_.insert(name).second) return;
        std::string problem;
        auto t = library_.findTemplate(name, problem);
        if (!t) return problems_.push_back("template \"" + name + "\": " + problem);
        object(t->root);
    }

    md::ContentLibrary& library_;
    const md::Registry& registry_;
    std::set<std::string> classes_;
    std::set<std::string> visited_;
    std::vector<std::string> problems_;
};

TEST(ClassesOnStage, EveryClassTheGameRegistersStandsInAShippedScene) {
    md::Registry registry;
    game::registerAll(registry);
    md::ContentLibrary library(MD_SOURCE_CONTENT, registry);
    std::vector<md::ContentError> errors;
    library.loadProject(errors);
    ASSERT_TRUE(errors.empty()) << errors.front().toString();
    ASSERT_FALSE(library.buildList().empty());

    StageWalker walker(library, registry);
    for (const std::string& scene : library.buildList()) {
        std::string problem;
        nlohmann::json root = md::readJsonFile(library.scenePath(scene), problem);
        ASSERT_TRUE(problem.empty()) << scene << ": " << problem;
        ASSERT_TRUE(root.contains("objects")) << scene;
        for (const nlohmann::json& o : root["objects"]) walker.object(o);
    }
    for (const std::string& p : walker.problems()) ADD_FAILURE() << p;

    std::vector<std::string> offStage;
    for (const std::string& name : gameClasses(registry))
        if (!walker.classes().contains(name)) offStage.push_back(name);
    EXPECT_TRUE(offStage.empty()) << "registered but in no shipped scene: " << testing::PrintToString(offStage);
}

}  // namespace
