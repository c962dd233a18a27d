// Animation controller files: every mistake named by file and JSON path, in the controller
// itself, in a scene that names it, and in the content check.
#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/core/behaviour.h"
#include "engine/scene/content_check.h"
#include "tests/support/test_engine.h"

using namespace md;
using TestEngine = md::test::EngineTestEngine;

namespace {

// The operations do nothing, since no clip is played here. Only their names and argument types
// count: the checks on a controller's events compare "op" and "arg" with them.
struct Receiver : Behaviour {
    void AnimEnd() {}
    void Mark(int) {}
    // Gives the content check one operation without an argument and one taking a whole number,
    // enough to test both a misspelt name and an argument of the wrong type.
    static void reflect(Reflector<Receiver>& r) { r.op<&Receiver::AnimEnd>("AnimEnd").op<&Receiver::Mark>("Mark"); }
};

// Without this registration, the events' operations would be unknown to the engine and the
// expected "did you mean" could not be offered.
void registerReceiver(Registry& r) { r.add<Receiver>("Receiver"); }

// MD_TEST_FIXTURES has to be a string literal, as the compiler joins it to the text after it.
const std::filesystem::path kBroken = MD_TEST_FIXTURES "/anim-broken";
const std::filesystem::path kGood = MD_TEST_FIXTURES "/anim-content";

// One error per line, and an empty string for no errors, so a comparison that fails prints the
// errors themselves.
std::string all(const std::vector<ContentError>& errors) {
    std::string s;
    for (auto& e : errors) s += e.toString() + "\n";
    return s;
}

}  // namespace

// Each case adds its controller under the same name, "Bad", to one library. The result of the
// latest add must replace that of the case before.
TEST(ControllerContentTest, EachMistakeIsNamedByTheFileAndTheJsonPath) {
    TestEngine t{registerReceiver};
    ControllerLibrary& library = AnimationSystem::of(t.engine()).controllers();
    // The path must match exactly, while the message need only contain the given text.
    struct Case {
        const char* controller;
        const char* path;
        const char* message;
    };
    // Paths go down to the smallest wrong part. In keys[0][1] the first index picks the key and
    // the second its value, since a key is a pair of time and value. A layer without a name is
    // reported by its position, as "Layer 0".
    const Case cases[] = {
        {R"({"layers": []})", "layers", "expected a non-empty array of layers"},
        {R"({"layer": [{"states": [{"name": "A"}]}]})", "layer",
         "unknown key of a controller \"layer\"; did you mean \"layers\"?"},
        {R"({"parameters": [{"name": "Speed", "type": "double"}], "layers": [{"states": [{"name": "A"}]}]})",
         "parameters[0].type", "unknown parameter type \"double\""},
        {R"({"parameters": [{"name": "Hit", "type": "trigger", "default": true}], "layers": [{"states": [{"name": "A"}]}]})",
         "parameters[0].default", "a trigger starts unset and takes no default"},
        {R"({"clips": {"Fly": {"length": 1}}, "layers": [{"states": [{"name": "A"}, {"name": "B", "clip": "Flyy"}]}]})",
         "layers[0].states[1].clip", "unknown clip \"Flyy\"; did you mean \"Fly\"?"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "layers[0].states[1]",
         "the state \"A\" is in this layer twice"},
        {R"({"clips": {"Fly": {"curves": [{"path": "Body", "property": "position", "keys": [[1, [0, 0, 0]], [0.5, [0, 1, 0]]]}]}},
             "layers": [{"states": [{"name": "A", "clip": "Fly"}]}]})",
         "clips.Fly.curves[0].keys[1]", "keys go in time order"},
        {R"({"clips": {"Fly": {"curves": [{"path": "Body", "property": "euler", "keys": [[0, [0, 90]]]}]}},
             "layers": [{"states": [{"name": "A", "clip": "Fly"}]}]})",
         "clips.Fly.curves[0].keys[0][1]", "expected [x, y, z], got an array of 2"},
        {R"({"clips": {"Fly": {"curves": [{"path": "Body", "property": "rotation", "keys": [[0, [0, 0, 0]]]}]}},
             "layers": [{"states": [{"name": "A", "clip": "Fly"}]}]})",
         "clips.Fly.curves[0].property", "unknown property \"rotation\""},
        {R"({"clips": {"Fly": {"curves": [{"property": "active", "keys": [[0, true]]}]}},
             "layers": [{"states": [{"name": "A", "clip": "Fly"}]}]})",
         "clips.Fly.curves[0].property", "an animator cannot switch its own object off and on"},
        {R"({"clips": {"Fly": {"length": 1, "curves": [{"path": "Body", "property": "position", "keys": [[2, [0, 0, 0]]]}]}},
             "layers": [{"states": [{"name": "A", "clip": "Fly"}]}]})",
         "clips.Fly.length", "after its end"},
        {R"({"clips": {"Fly": {"length": 1, "events": [{"time": 1, "op": "AnimEndd"}]}},
             "layers": [{"states": [{"name": "A", "clip": "Fly"}]}]})",
         "clips.Fly.events[0].op", "no registered class has an operation \"AnimEndd\"; did you mean \"AnimEnd\"?"},
        {R"({"clips": {"Fly": {"length": 1, "events": [{"time": 1, "op": "Mark", "arg": "seven"}]}},
             "layers": [{"states": [{"name": "A", "clip": "Fly"}]}]})",
         "clips.Fly.events[0].op",
         "the operation \"Mark\" takes a whole number, but the event gives the string \"seven\""},
        {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "Rnu", "exitTime": 1}]}, {"name": "Run"}]}]})",
         "layers[0].states[0].transitions[0].to", "in layer \"Layer 0\": unknown state \"Rnu\"; did you mean \"Run\"?"},
        {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
         "layers[0].states[0].transitions[0]", "a transition needs conditions or an exitTime"},
        {R"({"parameters": [{"name": "Counter", "type": "int"}],
             "layers": [{"states": [{"name": "A"}], "anyState": [{"to": "A", "conditions": [{"param": "Counter", "op": "above", "value": 2}]}]}]})",
         "layers[0].anyState[0].conditions[0].op", "unknown condition on an int \"above\""},
        {R"({"parameters": [{"name": "Counter", "type": "int"}],
             "layers": [{"states": [{"name": "A"}], "anyState": [{"to": "A", "conditions": [{"param": "Counter", "op": "equals", "value": 1.5}]}]}]})",
         "layers[0].anyState[0].conditions[0].value", "expected a whole number, got a number"},
        {R"({"parameters": [{"name": "Open", "type": "bool"}],
             "layers": [{"states": [{"name": "A"}], "anyState": [{"to": "A", "conditions": [{"param": "Opne", "op": "true"}]}]}]})",
         "layers[0].anyState[0].conditions[0].param", "unknown parameter \"Opne\"; did you mean \"Open\"?"},
    };
    for (const Case& c : cases) {
        auto errors = library.add("Bad", nlohmann::json::parse(c.controller));
        // Any one of the errors may be the wanted one, so a mistake that leads to further errors
        // does not fail its case.
        bool found = false;
        for (auto& e : errors)
            found = found || (e.file == "animations/Bad.json" && e.path == c.path &&
                              e.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << "wanted " << c.path << ": " << c.message << "\ngot:\n" << all(errors);
        // A refused controller is remembered with its errors: asking for it later gives null and
        // the same list again, which is how a scene naming it can tell what is wrong.
        std::vector<ContentError> again;
        EXPECT_EQ(library.find("Bad", again), nullptr);
        EXPECT_EQ(all(again), all(errors));
    }
}

TEST(ControllerContentTest, ASceneThatNamesABrokenOrMissingControllerIsRefused) {
    // This engine reads its content from the fixture folder, so the scene and the controller come
    // from files.
    TestEngine t{registerReceiver, kBroken};
    EXPECT_FALSE(t->loadSceneNow("Start"));
    const std::string file = (kBroken / "scenes" / "Start.json").string();
    const std::string controllerFile = (kBroken / "animations" / "Broken.json").string();
    // An ASSERT, because the next check reads the first error. A single mistake in the controller
    // must give a single error for the scene.
    ASSERT_EQ(t->contentErrors().size(), 1u) << all(t->contentErrors());
    // The error names both places: first the file and path where the scene refers to the
    // controller, then the controller's own file and the path of the mistake in it.
    EXPECT_EQ(t->contentErrors()[0].toString(),
              file + ": objects[0].components[0].controller: animation controller \"Broken\": " + controllerFile +
                  ": layers[0].states[0].clip: unknown clip \"Caugth\"; did you mean \"Caught\"?");

    // A scene given as JSON is checked in the same way, here with a name that no controller has.
    // Errors are read with back(), so this load's error has to be the last in the list.
    EXPECT_FALSE(t->loadSceneFromJson(
        "Other",
        nlohmann::json::parse(
            R"({"objects": [{"name": "Guard", "components": [{"type": "Animator", "controller": "Brokn"}]}]})")));
    // Searched for rather than compared whole, so the test does not fix what comes before
    // "Other.json".
    EXPECT_NE(t->contentErrors().back().toString().find(
                  "Other.json: objects[0].components[0].controller: animation controller \"Brokn\": "),
              std::string::npos);
    EXPECT_NE(
        t->contentErrors().back().message.find("unknown animation controller \"Brokn\"; did you mean \"Broken\"?"),
        std::string::npos)
        << t->contentErrors().back().message;
    // Neither refused load may leave objects behind, not even the "Guard" whose animator was at
    // fault.
    EXPECT_TRUE(t->roots().empty());
}

TEST(ControllerContentTest, TheContentCheckReadsEveryControllerFile) {
    TestEngine broken{registerReceiver, kBroken};
    // Checks the content of the engine's folder without a scene being loaded first.
    ContentReport report = checkContent(broken.engine());
    std::string errors = all(report.errors);
    const std::string folder = (kBroken / "animations").string();
    // One report must hold the mistakes of both broken files, so a bad controller does not end the
    // check before the next is read.
    EXPECT_NE(errors.find(folder + "/Broken.json: layers[0].states[0].clip: unknown clip \"Caugth\""),
              std::string::npos)
        << errors;
    // Text that cannot be parsed has no JSON path, so this error gives the line and column
    // instead.
    EXPECT_NE(errors.find(folder + "/Malformed.json: line 3, column 17: malformed JSON"), std::string::npos) << errors;

    // The good fixture's scene plays its clips through two of the game's timed scripts.
    md::test::TestEngine good{registerReceiver, kGood};
    // Compared with the empty string instead of testing for an empty list, so that a failure
    // prints each unexpected error.
    EXPECT_EQ(all(checkContent(good.engine()).errors), "");
}
