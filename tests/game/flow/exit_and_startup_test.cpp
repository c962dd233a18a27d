// The exit prompt and the analytics start-up.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/ads/ads_manager.h"
#include "game/common/analytics.h"
#include "game/flow/checkdepedency.h"
#include "game/flow/exit.h"
#include "packages/analytics/analytics_client.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

// Stands in for the ad manager in these scenes. The override stores each scene index it is asked
// for, so a test can check how many requests came as well as the index they carried.
struct RecordingAds : game::AdsManager {
    std::vector<int> shown;
    void ShowInterstitial(int sceneIndex) override { shown.push_back(sceneIndex); }
};

// The scene texts name the component by this string as its type, so the two must stay the same.
void registerTestClasses(Registry& r) { r.add<RecordingAds>("RecordingAds"); }

const char* kExitScene = R"({"objects": [{"name": "Exit", "components": [{"type": "exit"}]},
                                         {"name": "Ads", "components": [{"type": "RecordingAds"}]}]})";

// Matches on name and value together. An event that carries no value compares unequal, so it adds
// nothing to the count.
int exitEvents(test::TestEngine& t) {
    int n = 0;
    for (auto& e : pkg::analyticsOf(t.engine())->events()) n += e.name == "MainMenuEvents" && e.value == "Exit";
    return n;
}

}  // namespace

TEST(Exit, TheBackKeyFreezesTheGameAndAsksForOneAdOneFrameLater) {
    test::TestEngine t{registerTestClasses};
    t.load(kExitScene);
    t.frames(1);
    t->input().queueKey(Key::Escape, true);
    // The release goes into the same frame as the press, so the later press counts as a new one
    // and not as a key still held.
    t->input().queueKey(Key::Escape, false);
    t.frames(1);
    EXPECT_EQ(t->time().timeScale(), 0);
    EXPECT_FALSE(t.log().contains("ExitAd"));
    t->input().queueKey(Key::Escape, true);  // a second press while the request is open
    // These frames pass with the time scale at 0, so the ad request has to wait for a frame and
    // not for scaled time, or it would never come.
    t.frames(3);
    auto* ads = t->find("Ads")->get<RecordingAds>();
    EXPECT_EQ(t.log().count("ExitAd"), 1);
    EXPECT_EQ(t.log().count("Exit adssss"), 1);
    // Comparing the whole list checks the index and also that the second press added no further
    // request.
    EXPECT_EQ(ads->shown, std::vector<int>{7});
    EXPECT_EQ(exitEvents(t), 1);
}

TEST(Exit, ClosingTwiceResumesOnceAndShowAdsOneSkipsOnlyTheAd) {
    test::TestEngine t{registerTestClasses};
    // Stored before the scene is loaded, so the value is there whenever the prompt reads it. The
    // request's event is still expected below, because only the ad depends on this setting.
    t->settings().setInt("ShowAds", 1);
    t.load(kExitScene);
    t.frames(1);
    auto* prompt = t->find("Exit")->get<game::exit>();
    prompt->exitclose();  // before any request: the game runs at time scale 1 once
    EXPECT_EQ(t->time().timeScale(), 1);
    prompt->Exit();
    t.frames(2);
    EXPECT_FALSE(t.log().contains("Exit adssss"));
    EXPECT_EQ(exitEvents(t), 1);
    prompt->exitclose();
    EXPECT_EQ(t->time().timeScale(), 1);
    // Half speed is neither the frozen 0 nor the normal 1, so a second close that wrote either
    // value would show.
    t->time().setTimeScale(0.5f);
    prompt->exitclose();  // already closed: the time scale is left alone
    EXPECT_EQ(t->time().timeScale(), 0.5f);
}

TEST(Exit, ClosingPutsBackTheTimeScaleTheRequestFound) {
    // The 0 case separates putting the old scale back from simply setting 1: a game that was
    // already paused has to stay paused after the prompt closes.
    for (float found : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(found);
        test::TestEngine t{registerTestClasses};
        t.load(kExitScene);
        t.frames(1);
        auto* prompt = t->find("Exit")->get<game::exit>();
        // Set after the load and before the request, since the request is what takes note of the
        // scale to restore.
        t->time().setTimeScale(found);  // 0: the level's pause panel is up
        prompt->Exit();
        t.frames(2);
        EXPECT_EQ(t->time().timeScale(), 0);
        prompt->exitclose();
        EXPECT_EQ(t->time().timeScale(), found);
    }
}

TEST(Exit, ASecondCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
    test::TestEngine t{registerTestClasses};
    t.load(kExitScene);
    t.frames(1);
    // A handle can be asked later whether its object still exists, which a plain pointer could not
    // answer after a scene change.
    Handle<GameObject> first = t->find("Exit");
    // The second prompt gets another object name, so a search by name tells the copy from the
    // survivor.
    t->loadSceneFromJson("Again",
                         nlohmann::json::parse(R"({"objects": [{"name": "Copy", "components": [{"type": "exit"}]}]})"));
    t.frames(2);
    EXPECT_TRUE(first);
    EXPECT_EQ(t->find("Copy"), nullptr);
    EXPECT_EQ(game::exit::instanc.get(), first.get());
}

TEST(Startup, TheDependencyCheckLogsOneErrorLineAndSetsTheLevelOnlyWhenAvailable) {
    for (auto status : {pkg::DependencyStatus::Available, pkg::DependencyStatus::UnavailableMissing}) {
        pkg::PackageSetup packages;
        packages.analyticsStatus = status;
        test::TestEngine t{{}, {}, nullptr, packages};
        auto* client = pkg::analyticsOf(t.engine());
        t.load(R"({"objects": [{"name": "Boot", "components": [{"type": "checkdepedency"}]}]})");
        // The check finishes on a worker, so the log and the level are read only after this wait.
        // Without it the result would depend on timing.
        client->waitForWorkers();
        auto errors = t.log().messages(LogLevel::Error);
        // Both outcomes write one line at error level, even the successful one. The assert stops
        // the test before an empty list is indexed.
        ASSERT_EQ(errors.size(), 1u);
        if (status == pkg::DependencyStatus::Available) {
            EXPECT_EQ(errors[0], "DepdencySolved");
            EXPECT_EQ(client->logLevel(), pkg::AnalyticsLogLevel::Debug);
        } else {
            EXPECT_EQ(errors[0], "Could not resolve all Firebase dependencies: UnavailableMissing");
            // With the check failed the client stays at Info, since Debug is set only on the
            // successful path.
            EXPECT_EQ(client->logLevel(), pkg::AnalyticsLogLevel::Info);
        }
    }
}

TEST(Exit, ThePanelShowsWhileTheRequestIsOpenAndItsButtonsCloseItOrQuit) {
    test::TestEngine t{registerTestClasses};
    t.load(R"({"objects": [{"name": "Exit", "components": [{"type": "exit", "ExitPanel": "Exit/Panel"},
                              {"type": "ExitPanelSwitch", "prompt": "Exit", "panel": "Exit/Panel"}],
                            "children": [{"name": "Panel", "active": false, "children": [
                              {"name": "No", "components": [{"type": "Button",
                                "onClick": [{"target": "Exit", "type": "exit", "op": "exitclose"}]}]},
                              {"name": "Yes", "components": [{"type": "Button",
                                "onClick": [{"target": "Exit", "type": "exit", "op": "Quit"}]}]}]}]}]})");
    // The panel starts inactive, so it is reached through its root object and the reference is
    // kept for the whole test.
    GameObject& panel = *t->roots()[0]->findChild("Panel");
    t.frames(1);
    EXPECT_FALSE(panel.activeSelf());
    t->input().queueKey(Key::Escape, true);
    t.frames(1);
    EXPECT_TRUE(panel.activeSelf());  // in the frame of the key, with the game frozen
    // Fires the button's listeners directly, which tests the scene's wiring from the button to the
    // prompt's operation without any pointer input.
    panel.findChild("No")->get<Button>()->onClick.fire();
    t.frames(1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(t->time().timeScale(), 1);
    EXPECT_FALSE(t.platform().quitRequested());
    // Escape has been down since the first request. The release gets a frame of its own, so the
    // next press is a fresh one.
    t->input().queueKey(Key::Escape, false);
    t.frames(1);
    t->input().queueKey(Key::Escape, true);
    t.frames(1);
    EXPECT_TRUE(panel.activeSelf());  // a new request after the close
    panel.findChild("Yes")->get<Button>()->onClick.fire();
    // No frame is run after the click: the quit request has to reach the platform within the call.
    EXPECT_TRUE(t.platform().quitRequested());
}

TEST(Startup, TheStartEventsAreLoggedWhateverTheCheckSaid) {
    pkg::PackageSetup packages;
    packages.analyticsStatus = pkg::DependencyStatus::UnavailableMissing;
    test::TestEngine t{{}, {}, nullptr, packages};
    t.load(R"({"objects": [{"name": "Boot", "components": [{"type": "checkdepedency"}]}]})");
    auto* boot = t->find("Boot")->get<game::checkdepedency>();
    boot->Call1();  // perhaps before the check has finished
    // Placed between the two calls, so the first may run while the check is pending and the second
    // runs after it has failed. Both must be logged.
    pkg::analyticsOf(t.engine())->waitForWorkers();
    boot->Call2();
    auto events = pkg::analyticsOf(t.engine())->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name + "/" + *events[0].param + "/" + *events[0].value,
              "MainMenu_IOS/MainMenuPanel_IOS/Start_IOS");
    EXPECT_EQ(events[1].name + "/" + *events[1].param + "/" + *events[1].value, "MainMenu/MainMenuPanel/Start");
}

// Run under ThreadSanitizer by `make tsan` (its filter takes the suites named for threads).
TEST(StartupThread, TheCheckFinishesOnItsWorkerWhileTheGameLogsAndSwitchesScenes) {
    test::TestEngine t;
    auto* client = pkg::analyticsOf(t.engine());
    // Each round replaces the scene whose check may still be running, so a worker can outlive the
    // object that started it.
    for (int i = 0; i < 8; ++i) {
        t.load(R"({"objects": [{"name": "Boot", "components": [{"type": "checkdepedency"}]}]})");
        // The game goes on at once: events, log lines and the next scene while the checks run.
        for (int j = 0; j < 20; ++j) {
            game::LogAnalyticsEvent(t.engine(), "MainMenu", "MainMenuPanel", "Start");
            t->log().info("main loop");
        }
        t.frames(1);
    }
    client->waitForWorkers();
    // One line for each of the eight rounds: a check completes even when its scene has already
    // been replaced.
    EXPECT_EQ(t.log().count("DepdencySolved"), 8);
    EXPECT_EQ(client->logLevel(), pkg::AnalyticsLogLevel::Debug);
    // 8 rounds of 20 events make 160, so none was lost or doubled while the workers ran.
    EXPECT_EQ(client->events().size(), 160u);
}
