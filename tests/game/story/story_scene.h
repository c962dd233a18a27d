#pragma once
// A small level for the story presenters and cut-scene scripts: the shipped HUD, a level manager
// and a canvas "Story" that the test fills with its own panels; and a way to follow a text
// element's content frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/controller_library.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/ui_controller.h"
#include "tests/support/test_engine.h"

namespace story_test {

constexpr float kFrame = 1.0f / 60;

// `storyChildren`: the objects under the canvas, as JSON without the brackets; `levelExtra`: more
// fields of the level manager, each with its leading comma; `rootExtra`: more root objects, each
// with its leading comma.
inline std::string levelScene(const std::string& storyChildren, const std::string& levelExtra = "",
                              const std::string& rootExtra = "") {
    return R"({"objects": [
      {"template": "HUD"},
      {"name": "Car", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "Car_Position"}]},
      {"name": "Level", "components": [{"type": "GameManager", "PlayerCar": "Car", "levelEnemies": 5)" +
           levelExtra + R"(}]},
      {"name": "Story", "components": [{"type": "Canvas"}], "children": [)" +
           storyChildren + "]}" + rootExtra + "]}";
}

// A UI text object under the canvas.
inline std::string textObject(const std::string& name, const std::string& text = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Text", "text": ")" + text + R"("}]})";
}

// A plain object under the canvas, shown or hidden at load.
inline std::string plainObject(const std::string& name, bool active) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + "}";
}

struct Change {
    double at;  // seconds after the watch began
    std::string text;
    bool operator==(const Change&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Change& c) {
    return out << "{" << c.at << ", \"" << c.text << "\"}";
}

class StoryTest : public ::testing::Test {
protected:
    StoryTest() : t({}, MD_SOURCE_CONTENT) {}

    void load(const std::string& storyChildren, const std::string& levelExtra = "", const std::string& rootExtra = "") {
        t.load(levelScene(storyChildren, levelExtra, rootExtra), "Level-1", 1);
    }

    void addController(const std::string& name, const std::string& json) {
        auto errors = md::AnimationSystem::of(t.engine()).controllers().add(name, nlohmann::json::parse(json));
        ASSERT_TRUE(errors.empty()) << errors.front().message;
    }

    md::GameObject& object(const std::string& path) { return t.object(path); }
    md::GameObject& storyObject(const std::string& name) { return object("Story/" + name); }
    md::Text& text(const std::string& name) { return *storyObject(name).get<md::Text>(); }
    bool shown(const std::string& name) { return storyObject(name).activeInHierarchy(); }

    // Runs `seconds` of frames and gives every change of the text, timed from the start of the
    // watch and rounded to whole frames.
    std::vector<Change> watch(const md::Text& txt, double seconds) {
        std::vector<Change> changes;
        std::string last = txt.text;
        int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 1; i <= frames; ++i) {
            t.frames(1, kFrame);
            if (txt.text != last) changes.push_back({i / 60.0, last = txt.text});
        }
        return changes;
    }
    // A moment given in whole frames, as `watch` reports it.
    static double at(int frames) { return frames / 60.0; }

    void pressReturn() {
        t->input().queueKey(md::Key::Return, true);
        t.frames(1, kFrame);
        t->input().queueKey(md::Key::Return, false);
        t.frames(1, kFrame);
    }

    md::test::TestEngine t;
};

// Changes compared with a tolerance of a thousandth of a second on their times.
inline void expectChanges(const std::vector<Change>& got, const std::vector<Change>& want) {
    ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text) << "change " << i;
        EXPECT_NEAR(got[i].at, want[i].at, 1e-3) << "change " << i << " \"" << got[i].text << "\"";
    }
}

}  // namespace story_test
