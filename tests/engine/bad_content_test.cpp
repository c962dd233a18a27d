// Hostile content: one table of bad values put into every reader of content files (scenes,
// templates, build.json, animation controllers), and the limits on nesting, names, template
// cycles and template expansion. Each must end as content errors naming the file and the place,
// never as a crash, an exception or a run without end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/scene/content_check.h"
#include "tests/support/folder_test.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

// A component with one field or operation for each kind of value the content readers take from
// JSON. The operations do nothing, because the tests check the content and never fire the event.
struct Gauge : Behaviour {
    int count = 0;
    float speed = 0;
    float share = 0;
    Vec3 where;
    TemplateRef prefab;
    CustomEvents onPoke;
    void Add(int) {}
    void Scale(float) {}

    static void reflect(Reflector<Gauge>& r) {
        // range applies to the field named just before it, so only share is held to 0..1. A field
        // put between the two lines would take the limit over.
        r.field<&Gauge::count>("count")
            .field<&Gauge::speed>("speed")
            .field<&Gauge::share>("share")
            .range(0, 1)
            .field<&Gauge::where>("where")
            .field<&Gauge::prefab>("prefab")
            .field<&Gauge::onPoke>("onPoke")
            .op<&Gauge::Add>("Add")
            .op<&Gauge::Scale>("Scale");
    }
};

// Handed to every TestEngine here; scenes that use "Gauge" need the type registered, or they would
// fail for another reason than the one under test.
void registerGauge(Registry& r) { r.add<Gauge>("Gauge"); }

// Where a reader takes a number: a whole number (int field, layer number, event argument) or
// any number (float field, vector, key time).
enum class Slot { Whole, Any };

struct Reader {
    const char* name;
    const char* file;  // the file holding the bad value, from the content folder
    Slot slot;
    const char* text;  // that file's text; @ is replaced by the bad value
};

// Every other file a reader's content needs, valid.
const char* kBuild = R"({"scenes": ["S"], "layers": ["Default", "UI"]})";
const char* kScene = R"({"objects": [{"name": "A"}]})";

const Reader kReaders[] = {
    {"int field", "scenes/S.json", Slot::Whole,
     R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "count": @}]}]})"},
    {"float field", "scenes/S.json", Slot::Any,
     R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "speed": @}]}]})"},
    {"vector", "scenes/S.json", Slot::Any, R"({"objects": [{"name": "A", "position": [0, @, 0]}]})"},
    {"layer number", "scenes/S.json", Slot::Whole, R"({"objects": [{"name": "A", "layer": @}]})"},
    {"event argument", "scenes/S.json", Slot::Whole,
     R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "onPoke": [{"target": "A", "type": "Gauge", "op": "Add", "arg": @}]}]}]})"},
    {"float event argument", "scenes/S.json", Slot::Any,
     R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "onPoke": [{"target": "A", "type": "Gauge", "op": "Scale", "arg": @}]}]}]})"},
    {"template", "templates/T.json", Slot::Whole, R"({"name": "T", "components": [{"type": "Gauge", "count": @}]})"},
    {"build.json", "build.json", Slot::Any, R"({"scenes": ["S"], "tags": ["Player", @]})"},
    {"animation controller", "animations/C.json", Slot::Any,
     R"({"clips": {"Go": {"length": 1, "curves": [{"path": "", "property": "position", "keys": [[0, [@, 0, 0]]]}]}},
         "layers": [{"name": "L", "states": [{"name": "Go", "clip": "Go"}]}]})"},
};

struct BadValue {
    const char* text;
    bool badForAnyNumber;  // false: only a whole-number slot refuses it
};

// An int ends at 2147483647 and -2147483648, so 2147483648 is one too many, yet it is fine for a
// float. A float ends near 3.4e38, which puts -3.5e38 just outside. The flag keeps values a float
// can hold away from the float readers, where they would rightly raise no error.
const BadValue kBadValues[] = {
    {"1e400", true},           // beyond a double
    {"-1e400", true},          //
    {"1e300", true},           // a double, beyond a float
    {"-3.5e38", true},         //
    {"2147483648", false},     // 2^31
    {"-2147483649", false},    //
    {"1099511627776", false},  // 2^40
    {"18446744073709551615", false},
    {"1e10", false},  // whole, as a double
};

class BadContentTest : public test::FolderTest {
protected:
    // Creates the folders on the way and replaces a file that is already there, which lets a test
    // write the valid folder first and then spoil one file. The stream is a temporary, so the file
    // is closed before the next statement reads the folder.
    void put(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((dir / file).parent_path());
        std::ofstream(dir / file) << text;
    }
    void writeValidFolder() {
        put("build.json", kBuild);
        put("scenes/S.json", kScene);
    }
    // Every content error of the folder, as --check-content finds them.
    std::vector<ContentError> check() {
        // A new engine for each check starts without errors or loaded content from the case
        // before.
        test::TestEngine t{registerGauge, dir};
        return checkContent(t.engine()).errors;
    }
    static std::string describe(const std::vector<ContentError>& errors) {
        std::string out;
        for (auto& e : errors) out += "  " + e.toString() + "\n";
        return out;
    }
};

}  // namespace

TEST_F(BadContentTest, EveryReaderRefusesNumbersThatDoNotFitWithTheFileAndThePlace) {
    for (const Reader& reader : kReaders) {
        for (const BadValue& value : kBadValues) {
            // A number that only fails as an int is valid in a float slot, so this pair would have
            // nothing to refuse.
            if (reader.slot == Slot::Any && !value.badForAnyNumber) continue;
            SCOPED_TRACE(std::string(reader.name) + " with " + value.text);
            // Starts every pair from an empty folder; a bad template left by an earlier row would
            // otherwise add its error to this one. put makes the folder again.
            std::filesystem::remove_all(dir);
            writeValidFolder();
            std::string text = reader.text;
            text.replace(text.find('@'), 1, value.text);
            // Written after the valid folder, so for scenes/S.json and build.json it replaces the
            // good version.
            put(reader.file, text);
            auto errors = check();
            // Exactly one error: the bad value is not missed, and it is not reported twice or
            // followed by further complaints.
            ASSERT_EQ(errors.size(), 1u) << describe(errors);
            const ContentError& e = errors[0];
            EXPECT_NE(e.file.find(reader.file), std::string::npos) << e.toString();
            // The place: a JSON path, or for a number beyond a double the line, column and path.
            bool placed = !e.path.empty() || e.message.find("line 1, column") != std::string::npos;
            EXPECT_TRUE(placed) << e.toString();
        }
    }
}

TEST_F(BadContentTest, ANumberBeyondADoubleIsNamedByItsJsonPath) {
    writeValidFolder();
    put("scenes/S.json", "{\"objects\": [\n  {\"name\": \"A\", \"position\": [0, 0, 1e400]}]}");
    auto errors = check();
    ASSERT_EQ(errors.size(), 1u) << describe(errors);
    EXPECT_NE(errors[0].message.find("line 2, column"), std::string::npos) << errors[0].toString();
    EXPECT_NE(errors[0].message.find("(objects[0].position[2])"), std::string::npos) << errors[0].toString();
}

TEST_F(BadContentTest, NestingBeyondTheLimitIsAnErrorNotAStackOverflow) {
    // 30,000 objects inside each other in a scene, 5,000 in a template, and deep arrays where a
    // reader takes any value: the file is refused before any reader recurses into it.
    auto chain = [](int depth) {
        // Builds the text with loops, so the test itself does not recurse. chain(1) is one object
        // "N" with a "Leaf" inside. Every step adds two levels of JSON, an object and its children
        // array, so even 5,000 steps are far beyond 128.
        std::string s;
        for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
        s += R"({"name": "Leaf"})";
        for (int i = 0; i < depth; ++i) s += "]}";
        return s;
    };
    // The third case nests bare arrays, which shows that the limit counts arrays as well as
    // objects.
    const std::pair<const char*, std::string> cases[] = {
        {"scenes/S.json", R"({"objects": [)" + chain(30000) + "]}"},
        {"templates/T.json", chain(5000)},
        {"build.json", R"({"scenes": ["S"], "tags": )" + std::string(20000, '[') + std::string(20000, ']') + "}"},
    };
    for (const auto& [file, text] : cases) {
        SCOPED_TRACE(file);
        std::filesystem::remove_all(dir);
        writeValidFolder();
        put(file, text);
        auto errors = check();
        ASSERT_EQ(errors.size(), 1u) << describe(errors);
        EXPECT_NE(errors[0].file.find(file), std::string::npos);
        EXPECT_NE(errors[0].message.find("nested more than 128 levels deep"), std::string::npos)
            << errors[0].toString();
    }
}

TEST_F(BadContentTest, ObjectsNestedPastTheHierarchyLimitAcrossTemplatesAreRefused) {
    // Each file is shallow; placed inside each other the objects are 80 deep.
    writeValidFolder();
    // Wraps the leaf in 40 objects, which is 80 levels of JSON. Each file therefore stays below
    // the limit of 128 levels, and 40 objects stay below the 64 for the hierarchy. Only the
    // template placed at the bottom of the scene's chain goes past 64, so the depth must be
    // counted across the placement.
    auto chainAround = [](const std::string& leaf) {
        std::string s = leaf;
        for (int i = 0; i < 40; ++i) s = R"({"name": "N", "children": [)" + s + "]}";
        return s;
    };
    put("templates/Deep.json", chainAround(R"({"name": "Leaf"})"));
    put("scenes/S.json", R"({"objects": [)" + chainAround(R"({"template": "Deep"})") + "]}");
    auto errors = check();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].toString().find("objects are nested more than 64 levels deep"), std::string::npos)
        << describe(errors);
}

TEST_F(BadContentTest, OverLongNamesAreRefusedWhereverANameNamesAFile) {
    // 300 characters is well over the limit of 100 that the messages name.
    const std::string longName(300, 'x');
    // One case for each place a name is read: the scene list, a template placement, a template
    // field, an object's own name and an animator's controller. The files these names would point
    // to do not exist, and the single error expected below has to be about the length.
    const std::pair<const char*, std::string> cases[] = {
        {"build.json", R"({"scenes": ["S", ")" + longName + R"("]})"},
        {"scenes/S.json", R"({"objects": [{"template": ")" + longName + R"("}]})"},
        {"scenes/S.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "prefab": ")" + longName + R"("}]}]})"},
        {"scenes/S.json", R"({"objects": [{"name": ")" + longName + R"("}]})"},
        {"scenes/S.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": ")" + longName + R"("}]}]})"},
    };
    for (const auto& [file, text] : cases) {
        // Shows only the start of the text, enough to tell the cases apart without printing 300
        // letters.
        SCOPED_TRACE(text.substr(0, 60));
        std::filesystem::remove_all(dir);
        writeValidFolder();
        put(file, text);
        auto errors = check();
        ASSERT_EQ(errors.size(), 1u) << describe(errors);
        EXPECT_NE(errors[0].toString().find("at most 100"), std::string::npos) << errors[0].toString();
    }
    // Loading such a scene by name (the runner's --scene) says the same.
    writeValidFolder();
    test::TestEngine t{registerGauge, dir};
    EXPECT_FALSE(t->loadSceneNow(longName));
    ASSERT_FALSE(t->contentErrors().empty());
    // Looks at the last error, the one this load has just added.
    EXPECT_NE(t->contentErrors().back().message.find("at most 100"), std::string::npos);
}

TEST_F(BadContentTest, TemplateCyclesAreFoundThroughPlacementsAndScriptFields) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> templates;
        const char* cycle;
    };
    // The expected text follows the chain from the first template back to itself. In the third
    // case A names B in a field and B places A, which gives A, B, A: a field counts as a link just
    // like a placement.
    const Case cases[] = {
        {"placing itself", {{"A", R"({"name": "A", "children": [{"template": "A"}]})"}}, R"("A" -> "A")"},
        {"naming itself in a field",
         {{"A", R"({"name": "A", "components": [{"type": "Gauge", "prefab": "A"}]})"}},
         R"("A" -> "A")"},
        {"a field naming a template that places it",
         {{"A", R"({"name": "A", "components": [{"type": "Gauge", "prefab": "B"}]})"},
          {"B", R"({"name": "B", "children": [{"template": "A"}]})"}},
         R"("A" -> "B" -> "A")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        writeValidFolder();
        for (auto& [name, text] : c.templates) put(std::string("templates/") + name + ".json", text);
        put("scenes/S.json", R"({"objects": [{"template": "A"}]})");
        auto errors = check();
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].toString().find(c.cycle), std::string::npos) << describe(errors);
        // Every error has to be about the cycle, so a template that is part of one must not raise
        // other complaints as well.
        for (auto& e : errors) EXPECT_NE(e.toString().find("in a cycle: "), std::string::npos) << describe(errors);
    }
}

TEST_F(BadContentTest, ATemplateExpandingToTooManyObjectsIsRefusedAtOnce) {
    // T0 places T1 three times, T1 places T2 three times, ...: 3^10 objects without the limit.
    writeValidFolder();
    // Each file is tiny, but the count triples at every step: T10 is one object, T9 is 1 + 3 = 4
    // and T8 is 1 + 3 * 4 = 13. At T2 it is 9,841, still under the limit; T1 reaches 29,524 and T0
    // 88,573.
    for (int i = 0; i < 10; ++i) {
        std::string next = R"({"template": "T)" + std::to_string(i + 1) + R"("})";
        put("templates/T" + std::to_string(i) + ".json",
            R"({"name": "N", "children": [)" + next + ", " + next + ", " + next + "]}");
    }
    put("templates/T10.json", R"({"name": "Leaf"})");
    // The scene places only T0, so its own text holds a single object and the size comes from the
    // expansion alone.
    put("scenes/S.json", R"({"objects": [{"template": "T0"}]})");
    auto errors = check();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].toString().find("template \"T0\" expands to more than 10000 objects"), std::string::npos)
        << errors[0].toString();
    // One error per file checked, not one per copy.
    EXPECT_LE(errors.size(), 11u) << describe(errors);
}

TEST_F(BadContentTest, FieldsWhoseMeaningHasARangeRefuseValuesOutsideIt) {
    // A lower and an upper breach of share, then two fields with only a lower bound. The messages
    // repeat the value as its field type prints it: -1 for a whole number, -5.0 for a float.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "Gauge", "share": -0.5})", "share goes from 0 to 1, got -0.5"},
        {R"({"type": "Gauge", "share": 1.5})", "share goes from 0 to 1, got 1.5"},
        {R"({"type": "GameManager", "vehicleIndex": -1})", "vehicleIndex is 0 or more, got -1"},
        {R"({"type": "MenuControllers", "LoadingTime": -5})", "LoadingTime is 0 or more, got -5.0"},
    };
    for (const auto& [component, expected] : cases) {
        SCOPED_TRACE(component);
        std::filesystem::remove_all(dir);
        writeValidFolder();
        put("scenes/S.json", std::string(R"({"objects": [{"name": "A", "components": [)") + component + "]}]}");
        auto errors = check();
        bool found = false;
        // Searches all the errors instead of the first, so the test does not depend on their order
        // or on whether the component raises others.
        for (auto& e : errors) found = found || e.toString().find(expected) != std::string::npos;
        EXPECT_TRUE(found) << describe(errors);
    }
    std::filesystem::remove_all(dir);
    writeValidFolder();
    put("scenes/S.json", R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "share": 0.5}]}]})");
    // The counterpart to the cases above: a share inside the range gives no error at all, which
    // shows that the folder and the component are valid and that the range is what refused -0.5
    // and 1.5.
    EXPECT_EQ(check().size(), 0u);
}
