// Scene files: every field kind read by its registered type, references, templates, events, and
// the errors a designer gets for each kind of mistake.
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/input/keys.h"
#include "engine/scene/content_check.h"
#include "engine/scene/content_library.h"
#include "engine/scene/state_dump.h"
#include "tests/support/test_engine.h"

using namespace md;
using TestEngine = md::test::EngineTestEngine;

namespace {

// Sample enum for the "mood" field of Probe. The unnamed namespace closes after it because a
// specialisation of md::EnumTraits has to be declared in a namespace that encloses md, and the
// unnamed one does not.
enum class Mood { Calm, Angry };

}  // namespace

// Must come before Probe, whose reflect registers a Mood field: a specialisation has to be
// declared before the first use that would instantiate the general template.
template <>
struct md::EnumTraits<Mood> {
    // This name reaches the designer: the mistake cases below expect the text unknown Mood member
    // "Happy".
    static constexpr const char* typeName = "Mood";
    static constexpr std::pair<const char*, Mood> values[] = {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}};
};

namespace {

// Component with one field for each kind of value a scene can hold, plus operations that leave a
// trace in calls, lastText and lastObject. The fixture templates carry it too, so its registered
// names and types must stay in step with those files as well as with the JSON written here.
struct Probe : Behaviour {
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string text;
    Vec3 where;
    Color tint;
    Mood mood = Mood::Calm;
    Key key = Key::None;
    std::vector<std::string> words;
    // Handles are filled once the whole file is read, so a scene may name an object that appears
    // later in it. A handle tests false after its object is destroyed.
    Handle<GameObject> target;
    Handle<Probe> other;
    std::vector<Handle<GameObject>> list;
    TemplateRef prefab;
    CustomEvents onPoke;
    // Both Bump and Add change this, so one total shows that a mixed list of calls ran: 1 + 10 + 1
    // = 12 in the event test.
    int calls = 0;
    std::string lastText;
    Handle<GameObject> lastObject;
    // Registered with state instead of field, so a scene that tries to set it gets an error.
    bool hidden = false;

    void Bump() { ++calls; }
    void Say(std::string s) { lastText = std::move(s); }
    void Add(int n) { calls += n; }
    void Point(GameObject* o) { lastObject = o; }
    // Takes a component, not an object, and stores the object that owns it; a null argument clears
    // lastObject.
    void PointAtProbe(Probe* p) { lastObject = p ? &p->gameObject() : nullptr; }

    // The strings are the keys and operation names that scene files use, and the expected error
    // texts quote them. Near misses are matched against them too, as "cont" is to "count", so
    // renaming one or adding a similar one can change those hints.
    static void reflect(Reflector<Probe>& r) {
        r.field<&Probe::count>("count")
            .field<&Probe::speed>("speed")
            .field<&Probe::flag>("flag")
            .field<&Probe::text>("text")
            .field<&Probe::where>("where")
            .field<&Probe::tint>("tint")
            .field<&Probe::mood>("mood")
            .field<&Probe::key>("key")
            .field<&Probe::words>("words")
            .field<&Probe::target>("target")
            .field<&Probe::other>("other")
            .field<&Probe::list>("list")
            .field<&Probe::prefab>("prefab")
            .field<&Probe::onPoke>("onPoke")
            .state<&Probe::hidden>("hidden")
            .op<&Probe::Bump>("Bump")
            .op<&Probe::Say>("Say")
            .op<&Probe::Add>("Add")
            .op<&Probe::Point>("Point")
            .op<&Probe::PointAtProbe>("PointAtProbe");
    }
};

void registerTestClasses(Registry& r) { r.add<Probe>("Probe"); }

// MD_TEST_FIXTURES has to be a macro that expands to a string literal, since it is joined to
// "/content" by placing the two side by side. The tests rely on the folder's contents: scenes
// First and Second, templates Crate, Broken and props/Cone.
const std::filesystem::path kFixtures = MD_TEST_FIXTURES "/content";

// GoogleTest builds a new fixture for each test, so scenes, logs and content errors do not carry
// over from one test to the next. Within a test they share the one engine.
class SceneFileTest : public ::testing::Test {
protected:
    TestEngine t{registerTestClasses, kFixtures};

    // Loads a scene and returns its errors, one string each.
    std::vector<std::string> errorsOf(const std::string& scene) {
        // The name given here becomes the file name in messages, "Bad.json". The text must be
        // well-formed JSON, because parse throws on bad syntax before the engine sees anything.
        t->loadSceneFromJson("Bad", nlohmann::json::parse(scene));
        std::vector<std::string> out;
        // Collects everything the engine holds, including errors from earlier loads in the same
        // test, so a caller that loads repeatedly has to compare counts.
        for (auto& e : t->contentErrors()) out.push_back(e.toString());
        return out;
    }
};

}  // namespace

TEST_F(SceneFileTest, FieldsAreReadByTheirRegisteredTypes) {
    // Objects are named in three ways here: by id ("first"), by path ("B/Inner") and by plain name
    // ("B"). A refers to B before B appears in the file.
    t.load(R"({"objects": [
        {"name": "A", "id": "first", "tag": "Player", "layer": "UI", "position": [1, 2, 3], "euler": [0, 90, 0],
         "components": [{"type": "Probe", "count": 3, "speed": 2.5, "flag": true, "text": "hi", "where": [1, 2, 3],
                         "tint": "#ff000080", "mood": "Angry", "key": "LeftControl", "words": ["a", "b"],
                         "target": "B/Inner", "other": "B", "list": ["first", "B/Inner", null], "prefab": "Crate"}]},
        {"name": "B", "components": [{"type": "Probe", "tint": [0, 1, 0, 1]}], "children": [{"name": "Inner"}]}]})");
    GameObject* a = t->find("A");
    ASSERT_NE(a, nullptr);
    auto* p = a->get<Probe>();
    EXPECT_EQ(a->tag(), "Player");
    // The scene gives the layer by name, and the object holds its number.
    EXPECT_EQ(a->layer(), 5);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->text, "hi");
    EXPECT_EQ(p->where, (Vec3{1, 2, 3}));
    // The last two digits are the alpha: hex 80 is 128, so about 0.502 and not exactly one half.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->key, Key::LeftControl);
    EXPECT_EQ(p->words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->target.get(), t->find("B/Inner"));
    EXPECT_EQ(p->other.get(), t->find("B")->get<Probe>());
    // The null entry keeps its place as an empty handle, so the list has three elements, not two.
    ASSERT_EQ(p->list.size(), 3u);
    EXPECT_EQ(p->list[0].get(), a);
    EXPECT_FALSE(p->list[2]);
    EXPECT_EQ(p->prefab.name(), "Crate");
}

// A colour in text is "#rrggbb" or "#rrggbbaa", two hex digits a channel in either case;
// anything else is a mistake, reported with the forms it may take.
TEST_F(SceneFileTest, ColoursInTextTakeTwoHexDigitsAChannel) {
    // The first raw string stops just after the opening quote of the tint value and the second
    // starts with its closing quote, so the text passed in lands between them unchanged.
    auto scene = [](const std::string& tint) {
        return R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tint": ")" + tint + R"("}]}]})";
    };
    // Hex 80 is 128 and hex 40 is 64, each divided by 255. With six digits the alpha is 1.
    const struct {
        const char* text;
        Color expected;
    } good[] = {{"#ff8000", {1, 128 / 255.0f, 0, 1}},
                {"#FF800040", {1, 128 / 255.0f, 0, 64 / 255.0f}},
                {"#0a0B0c", {10 / 255.0f, 11 / 255.0f, 12 / 255.0f, 1}}};
    for (const auto& c : good) {
        t.load(scene(c.text));
        const Color tint = t->find("A")->get<Probe>()->tint;
        EXPECT_NEAR(tint.r, c.expected.r, 1e-6) << c.text;
        EXPECT_NEAR(tint.g, c.expected.g, 1e-6) << c.text;
        EXPECT_NEAR(tint.b, c.expected.b, 1e-6) << c.text;
        EXPECT_NEAR(tint.a, c.expected.a, 1e-6) << c.text;
    }
    size_t reported = 0;  // the engine keeps the errors of every load
    // The lengths of 5, 7, 9 and 0 digits and the absent # are refused by shape. "#ff80zz",
    // "#+f8000" and "#ff 800" have six characters after the #, so only a check of each character
    // catches them; a general number parser might accept a sign or stop quietly at a space.
    for (const char* bad : {"#ff800", "#ff80000", "ff8000", "#ff80zz", "#+f8000", "#ff 800", "#ff8000ff0", "#"}) {
        const std::vector<std::string> errors = errorsOf(scene(bad));
        // Exactly one new error per load. Being an ASSERT, it also keeps back() from being called
        // on an empty list.
        ASSERT_EQ(errors.size(), reported + 1) << bad;
        reported = errors.size();
        EXPECT_NE(errors.back().find("expected a colour, [r, g, b, a] or \"#rrggbbaa\""), std::string::npos)
            << bad << ": " << errors.back();
    }
}

TEST_F(SceneFileTest, EventsCallOperationsInOrderWithTheirArguments) {
    // The call to Gone sits before the last Bump on purpose: calls goes 1, 11, then 12 only if a
    // skipped call does not stop those after it. The "arg" of Point is text in the file but names
    // an object, because the operation takes a GameObject pointer.
    t.load(R"({"objects": [
        {"name": "Caller", "components": [{"type": "Probe", "onPoke": [
            {"target": "Callee", "type": "Probe", "op": "Bump"},
            {"target": "Callee", "type": "Probe", "op": "Add", "arg": 10},
            {"target": "Callee", "type": "Probe", "op": "Say", "arg": "hello"},
            {"target": "Callee", "type": "Probe", "op": "Point", "arg": "Caller"},
            {"target": "Gone", "type": "Probe", "op": "Bump"},
            {"target": "Callee", "type": "Probe", "op": "Bump"}]}]},
        {"name": "Callee", "components": [{"type": "Probe"}]},
        {"name": "Gone", "components": [{"type": "Probe"}]}]})");
    t->destroy(*t->find("Gone"));
    // A frame passes between the destroy and the fire, so the event meets a target that is already
    // gone.
    t->tick(0.01f);
    t->find("Caller")->get<Probe>()->onPoke.fire();
    auto* callee = t->find("Callee")->get<Probe>();
    EXPECT_EQ(callee->calls, 12);
    EXPECT_EQ(callee->lastText, "hello");
    EXPECT_EQ(callee->lastObject.get(), t->find("Caller"));
    // Comparing the whole list also proves that the other five calls logged no warning.
    EXPECT_EQ(t.log().messages(LogLevel::Warning),
              std::vector<std::string>{"event call Probe.Bump skipped: its target was destroyed"});
}

TEST_F(SceneFileTest, TemplatesArePlacedWithOverridesAndCopiedAtRunTime) {
    // Box changes the template's count from 5 to 9 and switches off its child, whose override path
    // starts below the template's root. Holder reaches that same child by its path in the scene,
    // "Box/Lid".
    t.load(R"({"objects": [
        {"template": "Crate", "name": "Box", "position": [5, 0, 0],
         "components": [{"type": "Probe", "count": 9}],
         "overrides": [{"path": "Lid", "active": false}]},
        {"name": "Holder", "components": [{"type": "Probe", "prefab": "Crate", "target": "Box/Lid"}]}]})");
    GameObject* box = t->find("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->get<Probe>()->count, 9);
    EXPECT_EQ(box->transform().position(), (Vec3{5, 0, 0}));
    GameObject* lid = box->findChild("Lid");
    EXPECT_FALSE(lid->activeSelf());
    EXPECT_EQ(box->get<Probe>()->target.get(), lid);  // the template's own reference, within the copy
    // The copy is made from the template, not from Box: its count is 5 again, and its target is
    // its own Lid, not the one under Box.
    GameObject* copy = t->instantiate(t->find("Holder")->get<Probe>()->prefab, {0, 1, 0}, Quat::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Crate(Clone)");
    EXPECT_EQ(copy->get<Probe>()->count, 5);
    EXPECT_EQ(copy->get<Probe>()->target.get(), copy->findChild("Lid"));
    EXPECT_EQ(copy->transform().position(), (Vec3{0, 1, 0}));
}

TEST_F(SceneFileTest, TemplatesInSubFoldersAreNamedByTheirPathAndCannotLeaveTheFolder) {
    t.load(R"({"objects": [{"template": "props/Cone", "name": "C"}]})");
    ASSERT_NE(t->find("C"), nullptr);
    EXPECT_EQ(t->find("C")->get<Probe>()->count, 7);
    // The name itself is judged, not where it would lead: "props/../Crate" would end at an
    // existing template and is still refused, as are an empty part and a leading slash.
    for (const char* name : {"../scenes/First", "props/../Crate", "props//Cone", "/props/Cone"}) {
        std::string problem;
        EXPECT_EQ(t->content()->findTemplate(name, problem), nullptr) << name;
        EXPECT_NE(problem.find("cannot name a file"), std::string::npos) << name << ": " << problem;
    }
}

// References are resolved once the whole file is read, long after the reader has left the place
// each was written: every one that fails is reported at its own place, among others that resolve.
TEST_F(SceneFileTest, EachUnresolvedReferenceIsReportedWhereItWasWritten) {
    TestEngine fresh{registerTestClasses, kFixtures};
    // Three references fail among several that resolve, including one in the middle of a list and
    // one on the second component of a child.
    fresh->loadSceneFromJson("Bad", nlohmann::json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "target": "B"}]},
        {"name": "B", "components": [{"type": "Probe", "target": "Nobody", "list": ["A", "Missing", "B"]}]},
        {"name": "C", "children": [{"name": "D", "components": [{"type": "Probe", "other": "A"}, {"type": "Probe", "target": "Gone"}]}]}
    ]})"));
    std::vector<std::string> places;
    for (const ContentError& e : fresh->contentErrors()) places.push_back(e.path);
    // A component's fields are read in the order of their keys.
    EXPECT_EQ(places, (std::vector<std::string>{"objects[1].components[0].list[1]", "objects[1].components[0].target",
                                                "objects[2].children[0].components[1].target"}));
}

TEST_F(SceneFileTest, EveryKindOfMistakeIsReportedWithFileJsonPathAndAHint) {
    struct Case {
        const char* scene;
        const char* expected;
    };
    // Each scene holds a single mistake, so a second error would mean that one mistake sets off
    // others. "Nobody" and "Happy" expect no suggestion, while close misspellings do.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Prob"}]}]})",
         "Bad.json: objects[0].components[0].type: unknown class \"Prob\"; did you mean \"Probe\"?"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "cont": 1}]}]})",
         "Bad.json: objects[0].components[0].cont: unknown field of Probe \"cont\"; did you mean \"count\"?"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "three"}]}]})",
         "Bad.json: objects[0].components[0].count: expected a whole number, got the string \"three\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "Nobody"}]}]})",
         "Bad.json: objects[0].components[0].target: unknown object \"Nobody\""},
        {R"({"objects": [{"name": "A"}, {"name": "A"}, {"name": "B", "components": [{"type": "Probe", "target": "A"}]}]})",
         "Bad.json: objects[2].components[0].target: 2 objects are named \"A\"; name one by its path or an \"id\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "prefab": "Crat"}]}]})",
         "Bad.json: objects[0].components[0].prefab: unknown template \"Crat\"; did you mean \"Crate\"?"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "A", "type": "Probe", "op": "Bum"}]}]}]})",
         "Bad.json: objects[0].components[0].onPoke[0].op: unknown operation of Probe \"Bum\"; did you mean \"Bump\"?"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "A", "type": "Probe", "op": "Add", "arg": "x"}]}]}]})",
         "Bad.json: objects[0].components[0].onPoke[0].arg: Probe.Add takes int, got the string \"x\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "B", "type": "Probe", "op": "Bump"}]}]}, {"name": "B"}]})",
         "Bad.json: objects[0].components[0].onPoke[0].target: object \"B\" has no Probe"},
        {R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         "Bad.json: objects[1].id: the id \"x\" is used twice"},
        {R"({"objects": [{"name": "A", "layer": "Raddar"}]})",
         "Bad.json: objects[0].layer: unknown layer \"Raddar\"; did you mean \"Radar\"?"},
        {R"({"objects": [{"name": "A", "tag": "player"}]})",
         "Bad.json: objects[0].tag: unknown tag \"player\"; did you mean \"Player\"? (tags are listed in build.json)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": "Happy"}]}]})",
         "Bad.json: objects[0].components[0].mood: unknown Mood member \"Happy\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "hidden": true}]}]})",
         "Bad.json: objects[0].components[0].hidden: Probe.hidden is kept by the code and cannot be set in a scene"},
        {R"({"objects": [{"name": "A", "posiiton": [0, 0, 0]}]})",
         "Bad.json: objects[0].posiiton: unknown key of an object \"posiiton\"; did you mean \"position\"?"},
        {R"({"objects": [{"template": "Broken", "name": "A"}]})",
         "Bad.json: objects[0].template: in templates/Broken.json: components[0].type: unknown class \"Prbe\"; did you "
         "mean \"Probe\"?"},
    };
    for (const Case& c : cases) {
        // Errors pile up in an engine over its loads, so a new one for each case keeps the count
        // at 1 and makes entry 0 the one under test.
        TestEngine fresh{registerTestClasses, kFixtures};
        fresh->loadSceneFromJson("Bad", nlohmann::json::parse(c.scene));
        ASSERT_EQ(fresh->contentErrors().size(), 1u) << c.scene;
        // Only the Broken template case contains the fixture path; cutting the folder and the
        // slash after it leaves "templates/Broken.json", which is the same on every machine.
        std::string got = fresh->contentErrors()[0].toString();
        // The template file's own path is absolute; compare from its folder name on.
        if (auto at = got.find(kFixtures.string() + "/"); at != std::string::npos)
            got.erase(at, kFixtures.string().size() + 1);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(SceneFileTest, AllErrorsOfAFileAreReportedAndNothingOfItRuns) {
    // The two mistakes are in different objects, so reading must go on past the first. A itself is
    // of a known class, yet no root object may remain and no scene becomes active.
    auto errors = errorsOf(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "count": true}]},
        {"name": "B", "components": [{"type": "Nope"}]}]})");
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(t->roots().empty());
    EXPECT_EQ(t->activeSceneName(), "");
}

TEST_F(SceneFileTest, ScenesLoadByNameOrBuildIndexAtTheEndOfTheFrame) {
    ASSERT_TRUE(t->loadSceneNow("First"));
    EXPECT_EQ(t->activeSceneBuildIndex(), 0);
    // A handle, not a raw pointer, so that it can still be tested after the scene change has
    // destroyed the object.
    Handle<GameObject> switcher = t->find("Switcher");
    t->loadScene(1);
    EXPECT_EQ(t->activeSceneName(), "First");  // not before the end of the frame
    t->tick(0.01f);
    EXPECT_EQ(t->activeSceneName(), "Second");
    EXPECT_FALSE(switcher);
    EXPECT_NE(t->find("Arrived"), nullptr);
    t->loadScene("First");
    t->tick(0.01f);
    EXPECT_EQ(t->activeSceneBuildIndex(), 0);
}

TEST_F(SceneFileTest, TheContentCheckFindsTheBrokenTemplate) {
    // The counts cover the whole fixture folder, so adding a scene or template there changes them.
    // The single error comes from Broken, which shows that the other content passes.
    ContentReport report = checkContent(t.engine());
    EXPECT_EQ(report.scenes, 2);
    EXPECT_EQ(report.templates, 3);  // props/Cone in its sub-folder counts too
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].toString().find("unknown class \"Prbe\""), std::string::npos);
}

TEST_F(SceneFileTest, TheDumpShowsEveryRegisteredField) {
    t.load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 4, "target": "A/C",
        "onPoke": [{"target": "A", "type": "Probe", "op": "Say", "arg": "x"}]}],
        "children": [{"name": "C", "active": false}]}]})",
           "Dumped", 3);
    nlohmann::json d = dumpState(t.engine());
    EXPECT_EQ(d["scene"], "Dumped");
    EXPECT_EQ(d["buildIndex"], 3);
    // The dump lists objects flat, with children as entries of their own after their parent: A is
    // entry 0 and A/C is entry 1.
    ASSERT_EQ(d["objects"].size(), 2u);
    auto& fields = d["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["count"], 4);
    EXPECT_EQ(fields["target"], "A/C");
    // An event call is written with the same keys a scene uses, and its target as a path.
    EXPECT_EQ(fields["onPoke"][0], (nlohmann::json{{"target", "A"}, {"type", "Probe"}, {"op", "Say"}, {"arg", "x"}}));
    EXPECT_EQ(d["objects"][1]["path"], "A/C");
    EXPECT_EQ(d["objects"][1]["activeInHierarchy"], false);
}

TEST_F(SceneFileTest, TheDumpTellsSameNameSiblingsApartAndPointsReferencesAtTheRightOne) {
    // The id "second" marks the middle of three Blips, so the reference cannot be told from its
    // siblings by name or path alone.
    t.load(R"({"objects": [
        {"name": "T1", "children": [{"name": "Blip"}, {"name": "Other"}, {"name": "Blip", "id": "second",
          "children": [{"name": "Dot"}]}, {"name": "Blip"}]},
        {"name": "T1"},
        {"name": "Watcher", "components": [{"type": "Probe", "target": "second", "other": null}]}]})");
    nlohmann::json d = dumpState(t.engine());
    std::vector<std::string> paths, unique;
    for (auto& o : d["objects"]) {
        paths.push_back(o["path"]);
        // Falls back to the plain path when the dump has no uniquePath, so this list has an entry
        // for every object and the next check can compare the two.
        unique.push_back(o.value("uniquePath", o["path"].get<std::string>()));
        EXPECT_EQ(o.contains("uniquePath"), o["path"] != unique.back()) << "written only where it tells apart";
    }
    // Only siblings of the same name are counted: the first has no suffix, and Other does not use
    // up a number, so the next Blip is #2. Dot has no twin but takes on its parent's suffix, and
    // root objects are numbered the same way.
    EXPECT_EQ(unique, (std::vector<std::string>{"T1", "T1/Blip", "T1/Other", "T1/Blip#2", "T1/Blip#2/Dot", "T1/Blip#3",
                                                "T1#2", "Watcher"}));
    EXPECT_EQ(paths[3], "T1/Blip") << "the path stays the chain of names";
    // Entry 7 is Watcher. Its target was given by id and is dumped as the unique path, since
    // "T1/Blip" would fit three objects.
    EXPECT_EQ(d["objects"][7]["components"][0]["fields"]["target"], "T1/Blip#2");
}
