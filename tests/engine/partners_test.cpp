// What a class declares it cannot work without: a partner component in the scene or on its own
// object, and references that must not be left empty. A scene that lacks one is refused with
// the file, the component's JSON path and the missing class or field.
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/content_library.h"
#include "tests/support/test_engine.h"

using namespace md;
using md::test::TestEngine;

namespace {

// Scene text goes through a fresh engine in load(), and the tests compare whether it loaded and
// which error strings came out. Spoke carries the declarations under test, and Hub is an empty
// partner whose presence alone matters. Because the helpers fix where each component stands in the
// JSON, the index paths in the expected errors can be worked out by hand.
struct Hub : Behaviour {};

struct Spoke : Behaviour {
    Handle<GameObject> light;
    Handle<GameObject> spare;
    TemplateRef effect;

    // required() applies to the field named just before it, so light and effect must be filled
    // while spare may stay empty. The order of the chain therefore matters: moving a required()
    // call marks a different field.
    static void reflect(Reflector<Spoke>& r) {
        r.field<&Spoke::light>("light")
            .required()
            .field<&Spoke::spare>("spare")
            .field<&Spoke::effect>("effect")
            .required()
            .needs<Hub>(PartnerPlace::Scene)
            .needs<Rigidbody>(PartnerPlace::OwnObject);
    }
};

void registerParts(Registry& r) {
    r.add<Hub>("Hub");
    r.add<Spoke>("Spoke");
}

struct Outcome {
    bool loaded;
    std::vector<std::string> errors;
};

// The objects argument is a comma-separated list without brackets. Puff is added before the scene
// is parsed so that "effect": "Puff" has a template to resolve to. Errors are copied out as
// strings because the engine is gone once this returns.
Outcome load(const std::string& objects) {
    TestEngine t(registerParts);
    t->content()->addTemplate("Puff", nlohmann::json::parse(R"({"name": "Puff"})"));
    bool ok = t->loadSceneFromJson("Parts", nlohmann::json::parse(R"({"objects": [)" + objects + "]}"));
    Outcome o{ok, {}};
    for (const ContentError& e : t->contentErrors()) o.errors.push_back(e.toString());
    return o;
}

const char* kLamp = R"({"name": "Lamp"})";
const char* kHub = R"({"name": "Hub", "components": [{"type": "Hub"}]})";

// The extra component is written first, which makes Spoke components[1] in every path below. A
// non-empty fields argument must begin with a comma, as it continues the Spoke object after its
// type.
std::string spoke(const std::string& fields, const std::string& extra = R"({"type": "Rigidbody"})") {
    return R"({"name": "Spoke", "components": [)" + extra + R"(, {"type": "Spoke")" + fields + "}]}";
}

}  // namespace

TEST(PartnersTest, ASceneThatHasEverythingLoadsAndAnOptionalReferenceMayStayEmpty) {
    Outcome o = load(std::string(kLamp) + "," + kHub + "," + spoke(R"(, "light": "Lamp", "effect": "Puff")"));
    EXPECT_TRUE(o.loaded);
    EXPECT_TRUE(o.errors.empty());
}

TEST(PartnersTest, EachMissingPartOfASceneIsReportedWhereTheFileConfiguresTheComponent) {
    struct Case {
        const char* what;
        std::string objects;
        std::vector<std::string> errors;
    };
    const std::string full = R"(, "light": "Lamp", "effect": "Puff")";
    // The object index counts the list from zero: Lamp, inactive Hub, Spoke puts Spoke at
    // objects[2]. In the third case a second Hub takes the Rigidbody's place, so the scene-wide
    // need is met and only the own-object need fails.
    const Case cases[] = {
        {"no partner in the scene",
         std::string(kLamp) + "," + spoke(full),
         {"objects[1].components[1]: object \"Spoke\": Spoke needs a Hub in the scene, on an object active when "
          "it loads"}},
        {"the partner's object is switched off",
         std::string(kLamp) + R"(, {"name": "Hub", "active": false, "components": [{"type": "Hub"}]},)" + spoke(full),
         {"objects[2].components[1]: object \"Spoke\": Spoke needs a Hub in the scene"}},
        {"no partner on its own object",
         std::string(kLamp) + "," + kHub + "," + spoke(full, R"({"type": "Hub"})"),
         {"objects[2].components[1]: object \"Spoke\": Spoke: needs a Rigidbody on its own object"}},
        {"required references left empty",
         std::string(kHub) + "," + spoke(""),
         {"objects[1].components[1]: object \"Spoke\": Spoke: light is required and is empty",
          "objects[1].components[1]: object \"Spoke\": Spoke: effect is required and is empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome o = load(c.objects);
        EXPECT_FALSE(o.loaded);
        // The exact count rules out extra errors and must hold before the loop indexes both lists.
        // Order counts too: light is reported before effect.
        ASSERT_EQ(o.errors.size(), c.errors.size());
        for (size_t i = 0; i < c.errors.size(); ++i) {
            EXPECT_NE(o.errors[i].find(c.errors[i]), std::string::npos) << o.errors[i];
            EXPECT_NE(o.errors[i].find("Parts"), std::string::npos) << "names the file: " << o.errors[i];
        }
    }
}

TEST(PartnersTest, RequiredMarksOnlyAReference) {
    struct Wrong : Behaviour {
        int count = 0;
        static void reflect(Reflector<Wrong>& r) { r.field<&Wrong::count>("count").required(); }
    };
    Registry registry;
    // The mistake surfaces while the class is being registered, before a scene is involved.
    EXPECT_THROW(registry.add<Wrong>("Wrong"), std::logic_error);
}
