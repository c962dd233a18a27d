// The fades that hide changes inside a level: a cut scene's closing fade on its own black image,
// an instruction panel's opening fade, and a transition on the HUD's fade image through the
// level manager. Each object starts hidden and the test enables it.
#include "game/story/story_fades.h"

#include "engine/ui/image.h"
#include "tests/game/story/story_scene.h"

using namespace story_test;
using game::GameManager;

namespace {

// What the transition's event sees: whether the player's car was shown when it ran.
class CarWatch : public md::Behaviour {
public:
    int calls = 0;
    bool carShownAtCall = true;

    void Look() {
        ++calls;
        carShownAtCall = GameManager::GM->PlayerCar->activeInHierarchy();
    }

    static void reflect(md::Reflector<CarWatch>& r) { r.op<&CarWatch::Look>("Look"); }
};

// A black screen under the canvas carrying `component`, hidden at load, and two objects for its
// lists: "On" (hidden) and "Off" (shown).
std::string fadeObject(const std::string& component) {
    return plainObject("On", false) + "," + plainObject("Off", true) +
           R"(, {"name": "Screen", "active": false, "components": [{"type": "Image", "color": [1, 1, 1, 0.5]}, )" +
           component + "]}";
}

class FadeTest : public ::testing::Test {
protected:
    FadeTest() : t([](md::Registry& r) { r.add<CarWatch>("CarWatch"); }, MD_SOURCE_CONTENT) {}

    void load(const std::string& storyChildren, const std::string& rootExtra = "") {
        t.load(levelScene(storyChildren, "", rootExtra), "Level-1", 1);
        t.frames(1, kFrame);
    }
    md::GameObject& storyObject(const std::string& name) { return *t->find("Story")->findChild(name); }
    bool shown(const std::string& name) { return storyObject(name).activeInHierarchy(); }
    md::Image& screen() { return *storyObject("Screen").get<md::Image>(); }
    md::Image& hudFade() { return *game::UIController::UC->FadeImage; }
    void run(double seconds) { t.run(seconds, kFrame); }

    md::test::TestEngine t;
};

}  // namespace

TEST_F(FadeTest, ACutSceneFadeSwitchesItsListsAndWinsAtOneSecondAndHidesItselfAtThree) {
    load(fadeObject(R"({"type": "CutSceneFade", "ObjectToactivate": ["Story/On"],
                        "ObjectToDeactivate": ["Story/Off"], "Win": true})"));
    storyObject("Screen").setActive(true);
    EXPECT_EQ(screen().color, md::Color::black());  // opaque black, whatever the scene set
    EXPECT_FLOAT_EQ(screen().drawnAlpha(), 0);
    run(1 - kFrame);
    EXPECT_NEAR(screen().drawnAlpha(), 0.5, 0.02);
    EXPECT_FALSE(shown("On"));
    EXPECT_TRUE(shown("Off"));
    EXPECT_FALSE(GameManager::GameOver);

    run(kFrame);  // 1 s
    EXPECT_TRUE(shown("On"));
    EXPECT_FALSE(shown("Off"));
    EXPECT_TRUE(GameManager::Level_Complete || GameManager::GameOver);
    EXPECT_GT(screen().drawnAlpha(), 0.98);  // back to black, clearing from here
    run(kFrame);
    EXPECT_TRUE(GameManager::GameOver);  // the level manager took the flag up

    run(1);
    EXPECT_NEAR(screen().drawnAlpha(), 0.5, 0.02);
    EXPECT_TRUE(shown("Screen"));
    run(1 - kFrame);  // 3 s after enabling
    EXPECT_FALSE(shown("Screen"));
    EXPECT_NEAR(screen().drawnAlpha(), 0, 1e-3);
}

TEST_F(FadeTest, ACutSceneFadeWithNothingToSwitchOnlyFadesAndCanRunAgain) {
    load(fadeObject(R"({"type": "CutSceneFade"})"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        storyObject("Screen").setActive(true);
        run(3);
        EXPECT_FALSE(shown("Screen"));
        EXPECT_FALSE(shown("On"));
        EXPECT_TRUE(shown("Off"));
    }
    run(3);
    EXPECT_FALSE(GameManager::GameOver);
    EXPECT_FALSE(GameManager::Level_Complete);
}

TEST_F(FadeTest, SwitchedOffMidwayTheCutSceneFadeStopsWhereItIs) {
    load(fadeObject(R"({"type": "CutSceneFade", "ObjectToactivate": ["Story/On"], "Win": true})"));
    storyObject("Screen").setActive(true);
    run(0.5);
    storyObject("Screen").setActive(false);
    run(3);
    EXPECT_FALSE(shown("On"));
    EXPECT_FALSE(GameManager::GameOver);
}

TEST_F(FadeTest, ADialoguePanelShowsItsInstructionOnceItsImageIsFullyBlack) {
    load(plainObject("Instruction", false) +
         R"(, {"name": "Screen", "active": false, "components": [{"type": "Image"},
              {"type": "Dialogues_Panel", "_Instruction": "Story/Instruction"}]})");
    storyObject("Screen").setActive(true);
    EXPECT_FLOAT_EQ(screen().drawnAlpha(), 0);
    run(1 - kFrame);
    EXPECT_FALSE(shown("Instruction"));
    EXPECT_LT(screen().drawnAlpha(), 1);
    run(kFrame);
    EXPECT_TRUE(shown("Instruction"));
    EXPECT_FLOAT_EQ(screen().drawnAlpha(), 1);
    run(5);
    EXPECT_TRUE(shown("Screen"));  // the black image stays up
    EXPECT_FLOAT_EQ(screen().drawnAlpha(), 1);

    game::Dialogues_Panel::FadeFromBlack(&screen());  // what a scene binding may call
    run(1);
    EXPECT_NEAR(screen().drawnAlpha(), 0, 1e-3);
}

TEST_F(FadeTest, AFadeCallHidesTheCarThenRunsItsEventOnABlackScreenAndClearsIt) {
    load("", R"(, {"name": "Watch", "components": [{"type": "CarWatch"}]},
        {"name": "Transition", "active": false, "components": [{"type": "Fade_Call", "DeactivatePlayerCar": true,
          "fadeEvent": [{"target": "Watch", "type": "CarWatch", "op": "Look"},
                        {"target": "Level", "type": "GameManager", "op": "Score", "arg": 2}]}]})");
    CarWatch& watch = *t->find("Watch")->get<CarWatch>();
    md::GameObject& transition = *t->roots().back();
    transition.setActive(true);
    EXPECT_FLOAT_EQ(hudFade().drawnAlpha(), 0);
    run(2 - kFrame);
    EXPECT_EQ(watch.calls, 0);
    EXPECT_TRUE(GameManager::GM->PlayerCar->activeInHierarchy());
    EXPECT_GT(hudFade().drawnAlpha(), 0.98);

    run(kFrame);  // 2 s
    EXPECT_EQ(watch.calls, 1);
    EXPECT_FALSE(watch.carShownAtCall);
    EXPECT_EQ(game::UIController::UC->Txt_Score->text, "2 / 5");
    EXPECT_FLOAT_EQ(hudFade().drawnAlpha(), 1);
    run(1);
    EXPECT_NEAR(hudFade().drawnAlpha(), 0.5, 0.02);
    run(1);
    EXPECT_NEAR(hudFade().drawnAlpha(), 0, 1e-3);
    EXPECT_TRUE(transition.activeSelf());  // it stays on; only a fresh enabling plays it again
    EXPECT_EQ(watch.calls, 1);
}

TEST_F(FadeTest, AFadeCallWithoutTheFlagLeavesTheCarAndWithoutALevelManagerOnlyWarns) {
    load("", R"(, {"name": "Transition", "active": false, "components": [{"type": "Fade_Call"}]})");
    t->roots().back()->setActive(true);
    run(2);
    EXPECT_TRUE(GameManager::GM->PlayerCar->activeInHierarchy());

    md::test::TestEngine bare;
    bare.load(
        R"({"objects": [{"name": "Transition", "components": [{"type": "Fade_Call", "DeactivatePlayerCar": true}]}]})");
    bare.run(3);
    EXPECT_TRUE(bare.log().contains("Fade_Call on Transition: no level manager to fade through"));
}
