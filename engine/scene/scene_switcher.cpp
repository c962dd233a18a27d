/*
 * Turns a pending request, a scene name or a JSON scene into built objects, then puts them in
 * place or refuses them. switchIfRequested settles a request into a name for loadNow; loadNow and
 * loadFromJson each use a SceneBuilder of their own, and both end in install, which alone replaces
 * the current scene.
 */
#include "engine/scene/scene_switcher.h"

#include "engine/core/engine.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_builder.h"

namespace md {

void SceneSwitcher::switchIfRequested() {
    if (!request_.pending) return;
    // Taken out and cleared before the load, so a refused index is not tried again on the next
    // call and a request made during the load stays pending.
    Request request = std::move(request_);
    request_ = {};
    std::string name = request.name;
    if (request.index >= 0) {
        const auto& list = engine_.content()->buildList();
        // Indices count from 0: with 3 scenes in the list, 2 is the last one accepted and 3 is
        // reported.
        if (static_cast<size_t>(request.index) >= list.size()) {
            engine_.reportContentErrors(
                {{"build.json", "scenes", "no scene at build index " + std::to_string(request.index)}});
            return;
        }
        name = list[static_cast<size_t>(request.index)];
    }
    loadNow(name);
}

bool SceneSwitcher::loadNow(const std::string& name) {
    SceneBuilder builder(engine_, *engine_.content());
    SceneBuilder::Result built = builder.buildScene(name);
    return install(name, engine_.content()->buildIndexOf(name), std::move(built.roots), built.errors);
}

bool SceneSwitcher::loadFromJson(const std::string& name, const nlohmann::json& scene, int buildIndex) {
    SceneBuilder builder(engine_, *engine_.content());
    SceneBuilder::Result built = builder.buildFromJson(name + ".json", scene);
    return install(name, buildIndex, std::move(built.roots), built.errors);
}

bool SceneSwitcher::install(const std::string& name, int buildIndex, std::vector<std::unique_ptr<GameObject>> built,
                            const std::vector<ContentError>& errors) {
    if (!errors.empty()) {
        // Nothing of a scene with errors runs; the current scene goes on.
        engine_.reportContentErrors(errors);
        return false;
    }
    engine_.unloadScene(name, buildIndex);
    // Name and index change before adopt, so they already describe the new scene when its objects
    // arrive.
    sceneName_ = name;
    buildIndex_ = buildIndex;
    engine_.log().debug("scene \"" + name + "\" loaded, build index " + std::to_string(buildIndex));
    engine_.lifecycle().adopt(std::move(built));
    return true;
}

}  // namespace md
