// The game's store page: its address from the project's links, the identifier as a query value.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/flow/store_page.h"
#include "tests/support/test_engine.h"

using game::StoreLinks;

// The rows fix which bytes pass through unchanged (here letters, dots, tilde, underscore and
// hyphen). The others become a percent sign and two upper-case hex digits, byte by byte, so the
// two-byte UTF-8 letter gives two escapes.
TEST(StorePage, TheIdentifierIsEncodedAsAQueryValue) {
    const std::pair<const char*, const char*> cases[] = {
        {"com.maker.game", "com.maker.game"},
        {"a b&c=d#e", "a%20b%26c%3Dd%23e"},
        {"x/y?z+~_-", "x%2Fy%3Fz%2B~_-"},
        {"\xC3\xA9", "%C3%A9"},
        {"", ""},
    };
    for (auto [raw, encoded] : cases) EXPECT_EQ(game::encodeQueryValue(raw), encoded) << raw;
    // Both slashes at the end of the store address must go before the path is added, or the result
    // would hold an empty path segment.
    StoreLinks links = StoreLinks::fromProject(
        nlohmann::json::parse(R"({"links": {"store": "https://s.test//", "applicationId": "id"}})"));
    // The identifier is encoded while the address is built: a raw ampersand would end the id value
    // and begin another parameter.
    EXPECT_EQ(game::storeDetailsAddress(links, "a&b"), "https://s.test/store/apps/details?id=a%26b");
}

TEST(StorePage, AMissingOrMistypedLinkIsReportedWithItsPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"scenes": []})", "build.json: links: expected an object with \"store\" and \"applicationId\""},
        {R"({"links": {"store": 3, "applicationId": "x"}})", "build.json: links.store: expected a non-empty string"},
        {R"({"links": {"store": "https://s.test"}})", "build.json: links.applicationId: expected a non-empty string"},
    };
    for (auto [project, problem] : cases) {
        StoreLinks links = StoreLinks::fromProject(nlohmann::json::parse(project));
        // The store's problem is taken first, so the third row, whose store is valid, falls
        // through to the identifier's.
        EXPECT_EQ(links.storeProblem.empty() ? links.applicationIdProblem : links.storeProblem, problem) << project;
    }
}

TEST(StorePage, WithoutLinksTheOpenerGetsAnAddressItRefusesAndTheProblemIsLogged) {
    md::test::TestEngine t;  // no content folder: no project links
    // With no links both parts are empty, leaving an address that starts at its path and has no
    // scheme for the opener to accept.
    game::openGameStorePage(t.engine());
    EXPECT_TRUE(t.platform().openedAddresses().empty());
    EXPECT_TRUE(t.log().contains("build.json: links: expected an object with \"store\" and \"applicationId\""));
    EXPECT_TRUE(t.log().contains(
        "refused to open \"/store/apps/details?id=\": only http, https and market addresses are opened"));
}

TEST(StorePage, TheShippedProjectNamesAStoreAndTheGame) {
    md::test::TestEngine t{{}, MD_SOURCE_CONTENT};
    StoreLinks links = StoreLinks::of(t.engine());
    EXPECT_EQ(links.storeProblem, "");
    EXPECT_EQ(links.applicationIdProblem, "");
    game::openGameStorePage(t.engine());
    // An assertion, because the next line indexes the first address.
    ASSERT_EQ(t.platform().openedAddresses().size(), 1u);
    EXPECT_EQ(t.platform().openedAddresses()[0].rfind("https://", 0), 0u);
}
