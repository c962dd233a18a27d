// The clay look is the player's choice: a scene's Clay_Shader follows the stored "ClayLook"
// (off unless it is 1), from the level's start and at once when it changes. (The test device has
// no image effects, so an effect left on would switch itself off at its first frame: the checks
// look before that.)
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "game/common/player_settings.h"
#include "game/controls/clay_shader.h"
#include "tests/support/folder_test.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

// The shipped HUD (its settings panel puts the settings into effect) and a camera with the effect,
// switched on in the scene as a designer might leave it.
const char* kLevel = R"({"objects": [
  {"template": "HUD"},
  {"name": "Level", "components": [{"type": "GameManager"}]},
  {"name": "Camera", "components": [{"type": "Camera"}, {"type": "Clay_Shader", "Threshold": 0.4}]}
]})";

class ClayLookSettingTest : public md::test::FolderTest {
protected:
    std::unique_ptr<test::TestEngine> run(std::optional<int> stored) {
        {
            auto s = Settings::open(dir, log);
            if (stored) s->setInt("ClayLook", *stored);
        }
        auto t = std::make_unique<test::TestEngine>(std::function<void(Registry&)>{}, MD_SOURCE_CONTENT,
                                                    Settings::open(dir, log));
        t->load(kLevel, "Level-9", 9);
        return t;
    }
    static bool clayOn(test::TestEngine& t) { return t->findObjectOfType<game::Clay_Shader>()->enabled(); }

    Log log;
};

}  // namespace

TEST_F(ClayLookSettingTest, TheEffectIsOnOnlyWhileTheStoredChoiceIsOne) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool on;
    };
    for (Case c : {Case{"nothing stored", std::nullopt, false}, Case{"chosen", 1, true}, Case{"turned off", 0, false},
                   Case{"an unknown value", 7, false}}) {
        SCOPED_TRACE(c.name);
        auto t = run(c.stored);
        EXPECT_EQ(clayOn(*t), c.on);
    }
}

TEST_F(ClayLookSettingTest, ChangingTheChoiceTakesEffectAtOnce) {
    auto t = run(std::nullopt);
    t->frames(1);
    (*t)->settings().setInt("ClayLook", 1);
    game::applyPlayerSettings(t->engine());
    EXPECT_TRUE(clayOn(*t));
    (*t)->settings().setInt("ClayLook", 0);
    game::applyPlayerSettings(t->engine());
    t->frames(1);
    EXPECT_FALSE(clayOn(*t));
    EXPECT_FALSE((*t)->findObjectOfType<game::Clay_Shader>()->SCMaterial.has_value());
}
