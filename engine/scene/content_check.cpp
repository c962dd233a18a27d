/*
 * Gathers all content problems into one report by building each scene and template and looking up
 * each animation controller. Project file errors come first, then the collision table and the
 * registered section checks, then scenes, templates and controllers. One failing item does not
 * stop the rest, so a single run shows problems from the whole content folder.
 */
#include "engine/scene/content_check.h"

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/physics/collision_table.h"
#include "engine/registry/registry.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_builder.h"

namespace md {

ContentReport checkContent(Engine& engine) {
    ContentReport report;
    report.errors = engine.contentErrors();  // the project file's
    ContentLibrary& content = *engine.content();
    const std::string projectFile = (content.folder() / "build.json").string();
    CollisionTable::read(content.project(), content, report.errors);
    for (const auto& [section, check] : engine.registry().projectChecks()) {
        const nlohmann::json& project = content.project();
        // A section absent from the project file is passed to its check as null, so the check
        // still runs and decides for itself whether absence is an error.
        const nlohmann::json none;
        auto it = project.is_object() ? project.find(section) : project.end();
        for (ContentError e : check(project.is_object() && it != project.end() ? *it : none)) {
            e.file = projectFile;
            report.errors.push_back(std::move(e));
        }
    }
    SceneBuilder builder(engine, content);
    builder.setShipChecks(true);
    for (const std::string& scene : content.sceneFiles()) {
        ++report.scenes;
        auto built = builder.buildScene(scene);
        report.errors.insert(report.errors.end(), built.errors.begin(), built.errors.end());
    }
    for (const std::string& name : content.templateFiles()) {
        ++report.templates;
        std::string problem;
        auto t = content.findTemplate(name, problem);
        if (!t) {
            // A template that cannot be loaded has nothing to build, so its load problem is its
            // only entry, though it still counts in the total.
            report.errors.push_back({"templates/" + name + ".json", "", problem});
            continue;
        }
        auto built = builder.buildTemplate(*t);
        report.errors.insert(report.errors.end(), built.errors.begin(), built.errors.end());
    }
    // Animation controllers, including those no scene names yet.
    ControllerLibrary& controllers = AnimationSystem::of(engine).controllers();
    for (const std::string& name : controllers.names()) controllers.find(name, report.errors);
    return report;
}

}  // namespace md
