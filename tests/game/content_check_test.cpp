// The content checker reads every section of the project file, the game's own ("links", "ads")
// included, and holds each scene's ad placement table to its shape: every mistake with its file
// and JSON path. A short placement table is only reported; the scene still loads in the game.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/content_check.h"
#include "tests/support/test_engine.h"

using namespace md;

TEST(ContentCheck, EveryMistakeInTheProjectFileAndThePlacementTableIsReportedWithItsPlace) {
    test::TestEngine t({}, MD_TEST_FIXTURES "/project-mistakes");
    ContentReport report = checkContent(t.engine());
    std::vector<std::string> errors;
    for (const ContentError& e : report.errors) errors.push_back(e.toString());
    const std::vector<std::string> expected = {
        "build.json: extra: unknown key",
        "build.json: collisions.ignore[0][1]: unknown layer \"Lava\"",
        "build.json: links.shop: unknown key \"shop\"",
        std::string("build.json: links.store: the platform's opener refuses the store page ") +
            "\"ftp://store.example/store/apps/details?id=com.example.game\"",
        "build.json: ads.admobAppID: unknown key \"admobAppID\"",
        "build.json: ads.admobAppId: expected a string",
        "Start.json: objects[0].components[0].adPlaceholdersList: object \"Ads\": AdsManager: has 2 rows; it needs 9",
        std::string("Start.json: objects[0].components[0].adPlaceholdersList[1].adScene: object \"Ads\": ") +
            "AdsManager: row 1 is for Loading1, not Pause",
    };
    for (const std::string& want : expected) {
        bool found = std::any_of(errors.begin(), errors.end(),
                                 [&](const std::string& e) { return e.find(want) != std::string::npos; });
        EXPECT_TRUE(found) << "missing: " << want << "\nin:\n" << testing::PrintToString(errors);
    }
    EXPECT_EQ(errors.size(), expected.size()) << testing::PrintToString(errors);
    EXPECT_TRUE(t->loadSceneNow("Start")) << "the game still loads a scene whose table is not complete";
}

TEST(ContentCheck, TheShippedContentPassesEveryCheck) {
    test::TestEngine t({}, MD_SOURCE_CONTENT);
    ContentReport report = checkContent(t.engine());
    for (const ContentError& e : report.errors) ADD_FAILURE() << e.toString();
}
