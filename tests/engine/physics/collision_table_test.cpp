// The layer collision table as the project file gives it, and the mistakes it reports.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/physics/collision_table.h"
#include "engine/registry/registry.h"
#include "engine/scene/content_library.h"

using namespace md;

namespace {

// Project text is parsed into a table plus the errors met on the way, and both are kept together
// because a faulty entry must not cost the valid ones. The tests then probe the table pair by
// pair.
struct Read {
    CollisionTable table;
    std::vector<ContentError> errors;
};

Read read(const char* project) {
    Registry registry;
    ContentLibrary content({}, registry);  // the default layers: "Default" is 0
    Read out;
    out.table = CollisionTable::read(nlohmann::json::parse(project), content, out.errors);
    return out;
}

}  // namespace

// The name "Default" resolves to layer 0, so the first entry is the pair 0/8. The "*" entry pairs
// 9 with each layer, itself included, which is why the loop tries 9 as well as both ends of the
// range, 0 and 31.
TEST(CollisionTableTest, IgnoredPairsByNameNumberOrEveryLayer) {
    Read r = read(R"({"collisions": {"ignore": [["Default", 8], [9, "*"]]}})");
    EXPECT_TRUE(r.errors.empty());
    EXPECT_FALSE(r.table.collides(0, 8));
    EXPECT_FALSE(r.table.collides(8, 0));
    for (int other : {0, 1, 9, 31}) EXPECT_FALSE(r.table.collides(other, 9)) << other;
    EXPECT_TRUE(r.table.collides(0, 0));
    EXPECT_TRUE(r.table.collides(8, 8));
    EXPECT_TRUE(read("{}").table.collides(4, 31)) << "no entry: everything collides";
}

TEST(CollisionTableTest, MistakesAreReportedWithTheirPlaceAndTheRestIsKept) {
    struct Case {
        const char* project;
        const char* path;
        const char* says;
    };
    // Each project holds one mistake beside the valid pair [1, 2]. A bad element is located by
    // pair and position, as in ignore[0][0], while a pair of the wrong length is located as a
    // whole, ignore[0].
    const Case cases[] = {
        {R"({"collisions": {"ignore": [["Watr", 0], [1, 2]]}})", "collisions.ignore[0][0]", "layer"},
        {R"({"collisions": {"ignore": [[1], [1, 2]]}})", "collisions.ignore[0]", "pair"},
        {R"({"collisions": {"ignore": [[40, 1], [1, 2]]}})", "collisions.ignore[0][0]", "0 to 31"},
        {R"({"collisions": {"ignroe": [], "ignore": [[1, 2]]}})", "collisions.ignroe", "ignore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        Read r = read(c.project);
        // Stops the case here if the list is empty, since errors[0] is read next.
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0].path, c.path);
        EXPECT_NE(r.errors[0].message.find(c.says), std::string::npos) << r.errors[0].message;
        EXPECT_FALSE(r.table.collides(1, 2)) << "the good pair still counts";
    }
}
