#pragma once
// Puts a built scene in place of the running one: a requested load waits for the end of the frame,
// a scene with errors is refused whole (the running scene goes on), and the old scene's objects are
// torn down, those kept across loads aside, before the new ones are adopted.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/registry/content_error.h"

namespace md {

class Engine;

class SceneSwitcher {
public:
    explicit SceneSwitcher(Engine& engine) : engine_(engine) {}

    void request(std::string_view name) { request_ = {true, std::string(name), -1}; }
    void request(int buildIndex) { request_ = {true, std::string(), buildIndex}; }
    // Step 9 of the frame, after the destroys.
    void switchIfRequested();

    bool loadNow(const std::string& name);
    bool loadFromJson(const std::string& name, const nlohmann::json& scene, int buildIndex);

    const std::string& sceneName() const { return sceneName_; }
    int buildIndex() const { return buildIndex_; }

private:
    bool install(const std::string& name, int buildIndex, std::vector<std::unique_ptr<GameObject>> built,
                 const std::vector<ContentError>& errors);

    struct Request {
        bool pending = false;
        std::string name;
        int index = -1;
    };
    Engine& engine_;
    Request request_;
    std::string sceneName_;
    int buildIndex_ = -1;
};

}  // namespace md
