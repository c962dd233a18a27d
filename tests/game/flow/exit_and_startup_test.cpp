// The exit prompt and the analytics start-up.
#include <gtest/gtest.h>

#include "game/ads/ads_manager.h"
#include "game/flow/checkdepedency.h"
#include "game/flow/exit.h"
#include "packages/analytics/analytics_client.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

struct RecordingAds : game::AdsManager {
    std::vector<int> shown;
    void ShowInterstitial(int sceneIndex) override { shown.push_back(sceneIndex); }
};

void registerTestClasses(Registry& r) { r.add<RecordingAds>("RecordingAds"); }

const char* kExitScene = R"({"objects": [{"name": "Exit", "components": [{"type": "exit"}]},
                                         {"name": "Ads", "components": [{"type": "RecordingAds"}]}]})";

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
    t->input().queueKey(Key::Escape, false);
    t.frames(1);
    EXPECT_EQ(t->time().timeScale(), 0);
    EXPECT_FALSE(t.log().contains("ExitAd"));
    t->input().queueKey(Key::Escape, true);  // a second press while the request is open
    t.frames(3);
    auto* ads = t->find("Ads")->get<RecordingAds>();
    EXPECT_EQ(t.log().count("ExitAd"), 1);
    EXPECT_EQ(t.log().count("Exit adssss"), 1);
    EXPECT_EQ(ads->shown, std::vector<int>{7});
    EXPECT_EQ(exitEvents(t), 1);
}

TEST(Exit, ClosingTwiceResumesOnceAndShowAdsOneSkipsOnlyTheAd) {
    test::TestEngine t{registerTestClasses};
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
    t->time().setTimeScale(0.5f);
    prompt->exitclose();  // already closed: the time scale is left alone
    EXPECT_EQ(t->time().timeScale(), 0.5f);
}

TEST(Exit, ASecondCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
    test::TestEngine t{registerTestClasses};
    t.load(kExitScene);
    t.frames(1);
    Handle<GameObject> first = t->find("Exit");
    t->loadSceneFromJson("Again", nlohmann::json::parse(R"({"objects": [{"name": "Copy", "components": [{"type": "exit"}]}]})"));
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
        client->waitForWorkers();
        auto errors = t.log().messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        if (status == pkg::DependencyStatus::Available) {
            EXPECT_EQ(errors[0], "DepdencySolved");
            EXPECT_EQ(client->logLevel(), pkg::AnalyticsLogLevel::Debug);
        } else {
            EXPECT_EQ(errors[0], "Could not resolve all Firebase dependencies: UnavailableMissing");
            EXPECT_EQ(client->logLevel(), pkg::AnalyticsLogLevel::Info);
        }
    }
}
