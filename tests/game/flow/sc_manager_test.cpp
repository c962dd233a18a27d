// The rate-us manager: the rule over its requests, kept in the stored settings across runs, and
// the prompt's buttons with their real-time closing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "game/flow/sc_manager.h"
#include "packages/uitween/panel_tween.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::SC_Manager;

namespace {

// The manager reaches its prompt, panel and buttons by their full paths, so a child renamed here
// needs the same change in the manager's fields. Root starts inactive, and promptShown() reads
// false until a request activates it.
const char* kRateUsScene = R"({"objects": [
  {"name": "RateUs", "components": [{"type": "SC_Manager", "RPU_Root": "RateUs/Root", "RPU_Panel": "RateUs/Root/Panel",
     "RPU_RateButton": "RateUs/Root/Panel/Rate", "RPU_NotNowButton": "RateUs/Root/Panel/NotNow"}],
   "children": [{"name": "Root", "active": false, "children": [{"name": "Panel", "components": [{"type": "PanelTween"}],
     "children": [{"name": "Rate", "components": [{"type": "Button"}]},
                  {"name": "NotNow", "components": [{"type": "Button"}]}]}]}]}
]})";

// One run of the program: an engine over the settings store in `folder`, with the rate-us
// manager's scene loaded and its first frame run.
struct ProgramRun {
    // What `before` writes is in the store ahead of the scene's load, so the manager meets it as
    // values left by an earlier run.
    explicit ProgramRun(const std::filesystem::path& folder, const std::function<void(Settings&)>& before = {})
        : t({}, MD_TEST_FIXTURES "/flow", Settings::open(folder, storeLog)) {
        if (before) before(t->settings());
        t.load(kRateUsScene);
        t.frames(1);
    }
    // Goes through the static instance and not through `t`: two runs alive at once would both
    // answer with the same manager. Each test therefore ends one run before it starts the next.
    SC_Manager& manager() { return *SC_Manager::SC_Instance; }
    GameObject& root() { return *manager().RPU_Root; }
    bool promptShown() { return root().activeSelf(); }
    // -1 means that no count was ever stored, which keeps it apart from the 0 stored when the
    // prompt is shown.
    int storedCount() { return t->settings().getInt("PlayedLevelsCount", -1); }

    // Must stay declared above `t`: members are built in this order and destroyed in reverse, and
    // the constructor hands the log to Settings::open while it builds `t`.
    Log storeLog;  // outlives the store, which the engine owns
    test::TestEngine t;
};

class RateUsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // stores.
        folder =
            std::filesystem::temp_directory_path() / ("md-rateus-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // Runs after the test body, whose local ProgramRun objects have closed the store by then.
    void TearDown() override { std::filesystem::remove_all(folder); }
    // A fresh install: no settings at all.
    void wipe() {
        // Call it only while no ProgramRun is open on the folder, since it deletes the store's
        // files.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    std::filesystem::path folder;
};

}  // namespace

TEST_F(RateUsTest, OnAFreshInstallEveryFourthRequestShowsThePromptAndTheCountCarriesOverARestart) {
    {
        // The inner block destroys this engine and its store before the next run opens the same
        // folder, so the count can only carry over through the disk.
        ProgramRun run(folder);
        for (int expected : {1, 2}) {
            run.manager().RateUsPanelEvent();
            EXPECT_FALSE(run.promptShown());
            EXPECT_EQ(run.storedCount(), expected);
        }
    }
    ProgramRun again(folder);
    again.manager().RateUsPanelEvent();
    EXPECT_FALSE(again.promptShown());
    EXPECT_EQ(again.storedCount(), 3);
    // The fourth request over both runs: the counts went 1, 2, restart, 3, and this one shows the
    // prompt and stores 0 to begin again.
    again.manager().RateUsPanelEvent();
    EXPECT_TRUE(again.promptShown());
    EXPECT_TRUE(again.manager().RPU_Panel->get<pkg::PanelTween>()->isOpen());
    EXPECT_EQ(again.storedCount(), 0);
}

TEST_F(RateUsTest, WithTwoLevelsUnlockedEveryRequestShowsThePromptAndTheCountStands) {
    // A count of 1 is stored beforehand to show that these requests neither raise it nor reset it:
    // it still reads 1 after each one.
    ProgramRun run(folder, [](Settings& s) {
        s.setInt("LevelsUnlocked", 2);
        s.setInt("PlayedLevelsCount", 1);
    });
    for (int i = 0; i < 3; ++i) {
        // Hidden again by hand, so that each pass proves its own request shows the prompt and not
        // an earlier one.
        run.root().setActive(false);
        run.manager().RateUsPanelEvent();
        EXPECT_TRUE(run.promptShown());
        EXPECT_EQ(run.storedCount(), 1);
    }
    // A request while it is open keeps it opening.
    run.manager().RateUsPanelEvent();
    EXPECT_TRUE(run.manager().RPU_Panel->get<pkg::PanelTween>()->isOpen());
}

TEST_F(RateUsTest, AStoredShowFlagOtherThanOneHidesThePromptForGood) {
    // 0 is what the rate button stores; 5 shows that the test is for exactly 1 and not for any
    // nonzero value.
    for (int flag : {0, 5}) {
        SCOPED_TRACE(flag);
        // Without it the second pass would start from the settings of the first. The run of the
        // previous pass is already destroyed here.
        wipe();
        ProgramRun run(folder, [flag](Settings& s) {
            s.setInt("isShowRateUs", flag);
            s.setInt("LevelsUnlocked", 2);
        });
        // With two levels unlocked one request would be enough, and five also pass the
        // fourth-request rule, so only the flag can be what hides the prompt.
        for (int i = 0; i < 5; ++i) run.manager().RateUsPanelEvent();
        EXPECT_FALSE(run.promptShown());
        // A hidden prompt's requests are not even counted.
        EXPECT_FALSE(run.t->settings().hasKey("PlayedLevelsCount"));
    }
    wipe();
    ProgramRun stored1(folder, [](Settings& s) { s.setInt("isShowRateUs", 1); });
    // No unlocked levels are stored here, so the prompt takes the full four requests.
    for (int i = 0; i < 4; ++i) stored1.manager().RateUsPanelEvent();
    EXPECT_TRUE(stored1.promptShown());
}

TEST_F(RateUsTest, RateClosesThePromptInRealTimeOpensTheStoreAndNoRequestShowsItAgainAfterARestart) {
    {
        ProgramRun run(folder, [](Settings& s) { s.setInt("LevelsUnlocked", 2); });
        run.manager().RateUsPanelEvent();
        ASSERT_TRUE(run.promptShown());
        run.t->time().setTimeScale(0);  // a frozen game still sees the prompt close
        run.manager().RPU_RateUS();
        EXPECT_EQ(run.t->settings().getInt("isShowRateUs", -1), 0);  // stored before the wait
        EXPECT_FALSE(run.manager().RPU_RateButton->interactable);
        EXPECT_FALSE(run.manager().RPU_NotNowButton->interactable);
        EXPECT_FALSE(run.manager().RPU_Panel->get<pkg::PanelTween>()->isOpen());
        // 0.9 s and then 0.2 s more bracket the one-second wait: at 0.9 s the prompt is still up
        // and no store page is open, at 1.1 s both have changed.
        run.t.run(0.9);
        EXPECT_TRUE(run.promptShown());
        EXPECT_TRUE(run.t.platform().openedAddresses().empty());
        run.t.run(0.2);
        EXPECT_FALSE(run.promptShown());
        // The buttons are locked only for the wait; they must work again if the prompt is ever
        // shown later.
        EXPECT_TRUE(run.manager().RPU_RateButton->interactable);
        EXPECT_TRUE(run.manager().RPU_NotNowButton->interactable);
        EXPECT_EQ(run.t.platform().openedAddresses(),
                  std::vector<std::string>{"https://store.test/store/apps/details?id=com.test.drive%20game"});
        run.manager().RateUsPanelEvent();
        EXPECT_FALSE(run.promptShown());
    }
    ProgramRun again(folder);
    // The two unlocked levels are still in the store and would show the prompt at the first
    // request, so it is the stored 0 that holds it back.
    for (int i = 0; i < 5; ++i) again.manager().RateUsPanelEvent();
    EXPECT_FALSE(again.promptShown());
}

TEST_F(RateUsTest, NotNowClosesThePromptAfterOneRealSecondAndItMayShowAgain) {
    ProgramRun run(folder, [](Settings& s) { s.setInt("LevelsUnlocked", 2); });
    run.manager().RateUsPanelEvent();
    run.t->time().setTimeScale(0);
    run.manager().RPU_NotNow();
    EXPECT_FALSE(run.manager().RPU_RateButton->interactable);
    run.t.run(0.9);
    EXPECT_TRUE(run.promptShown());
    run.t.run(0.2);
    EXPECT_FALSE(run.promptShown());
    EXPECT_TRUE(run.manager().RPU_NotNowButton->interactable);
    // Unlike the rate button, this one leaves no flag behind, which is why the next request shows
    // the prompt again.
    EXPECT_FALSE(run.t->settings().hasKey("isShowRateUs"));
    EXPECT_TRUE(run.t.platform().openedAddresses().empty());
    run.manager().RateUsPanelEvent();
    EXPECT_TRUE(run.promptShown());
}

TEST_F(RateUsTest, ACopyInALaterSceneRemovesItselfAndTheFirstKeepsItsState) {
    ProgramRun run(folder);
    SC_Manager* first = &run.manager();
    first->RateUsPanelEvent();
    // The first manager lives through this load because its object is persistent, so for a moment
    // the scene's own copy exists beside it.
    run.t->loadSceneFromJson("Again", nlohmann::json::parse(kRateUsScene));
    run.t.frames(2);
    EXPECT_EQ(SC_Manager::SC_Instance.get(), first);
    EXPECT_EQ(run.t->findObjectsOfType<SC_Manager>().size(), 1u);
    // One request was made before the load; a copy that had taken over would have lost this count.
    EXPECT_EQ(first->RPU_LevelsPlayed, 1);
    EXPECT_TRUE(first->gameObject().persistent());
}

TEST_F(RateUsTest, QuitFromTheExitPromptsYesEndsTheProgram) {
    ProgramRun run(folder);
    run.manager().EP_YesEvent();
    // The test platform only records the request, so the test can go on and check it.
    EXPECT_TRUE(run.t.platform().quitRequested());
}
