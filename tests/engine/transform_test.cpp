// Placement through the chain of parents.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "tests/support/test_engine.h"

using namespace md;
using TestEngine = md::test::EngineTestEngine;

namespace {

// Checks how an object's place, facing and active state come out of its own local values and those
// of its ancestors. The tests build small hierarchies in a test engine, change one transform or
// parent link, and read the world values back from the same object or a descendant. Trigonometry
// leaves rounding errors, so placements are compared per axis within a thousandth by default. The
// pose test compares exactly instead, and the stamp test asks only whether anything relevant
// changed.
void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// gtest builds a new fixture for each test, so objects left by one test never show up in another.
class TransformTest : public ::testing::Test {
protected:
    TestEngine t;
};

}  // namespace

TEST_F(TransformTest, WorldPlacementFollowsTheParent) {
    GameObject& parent = t->createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = t->createObject("Child", &parent);
    // The offset is scaled, then turned, then moved: (0, 0, 1) doubles to (0, 0, 2), the 90 degree
    // yaw takes +Z to +X giving (2, 0, 0), and the parent's position makes it (12, 0, 0).
    child.transform().setLocalPosition({0, 0, 1});
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});
    // Setting a world position under a parent has to undo the parent's move, turn and scale; here
    // the local position works out as (0, 2.5, -5).
    child.transform().setPosition({0, 5, 0});
    expectNear(child.transform().position(), {0, 5, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementUnlessToldOtherwise) {
    GameObject& a = t->createObject("A");
    a.transform().setPosition({1, 2, 3});
    a.transform().setEulerAngles({0, 45, 0});
    GameObject& b = t->createObject("B");
    b.transform().setPosition({-4, 0, 7});
    b.transform().setEulerAngles({10, 200, 30});
    // Copies taken before the parent changes, as the figures to compare with afterwards.
    Vec3 position = b.transform().position();
    Vec3 forward = b.transform().forward();
    b.setParent(&a);
    expectNear(b.transform().position(), position);
    expectNear(b.transform().forward(), forward);
    EXPECT_EQ(b.parent(), &a);
    // With false the local values stay as they are and the world placement may jump. Without a
    // parent, local and world position are the same thing.
    b.setParent(nullptr, false);
    expectNear(b.transform().position(), b.transform().localPosition());
}

TEST_F(TransformTest, RotateInOwnAxesOrWorldAxes) {
    GameObject& o = t->createObject("O");
    o.transform().setEulerAngles({0, 90, 0});
    o.transform().rotate({90, 0, 0}, Space::Self);  // pitch about its own side axis: nose down
    expectNear(o.transform().forward(), {0, -1, 0});
    // Sets the yaw again, since the rotation above has already tipped the object over.
    o.transform().setEulerAngles({0, 90, 0});
    o.transform().rotate({90, 0, 0}, Space::World);  // pitch about world X
    // Forward already lies along the world X axis, so turning about that axis leaves it alone and
    // only up swings, from +Y to +Z.
    expectNear(o.transform().forward(), {1, 0, 0});
    expectNear(o.transform().up(), {0, 0, 1});
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsThePoint) {
    GameObject& o = t->createObject("O");
    o.transform().setPosition({1, 1, 1});
    o.transform().lookAt({1, 1, 11});
    expectNear(o.transform().forward(), {0, 0, 1});
    o.transform().lookAt({-9, 1, 1});
    expectNear(o.transform().forward(), {-1, 0, 0});
    expectNear(o.transform().up(), {0, 1, 0});
}

TEST_F(TransformTest, DeactivatingByReparentingUnderAnInactiveObject) {
    GameObject& hidden = t->createObject("Hidden");
    hidden.setActive(false);
    GameObject& o = t->createObject("O");
    o.setParent(&hidden);
    // The object's own flag is untouched by the parent; only the combined state depends on the
    // ancestors.
    EXPECT_TRUE(o.activeSelf());
    EXPECT_FALSE(o.activeInHierarchy());
    hidden.setActive(true);
    EXPECT_TRUE(o.activeInHierarchy());
}

TEST_F(TransformTest, ThePoseInOneWalkIsExactlyThePositionAndRotation) {
    // Five levels, each turned, scaled unevenly and moved, and a top-level object: the physics
    // sync compares the pose with the figures it last sent, so they must agree to the last bit.
    GameObject* level = &t->createObject("Top");
    std::vector<GameObject*> chain{level};
    for (int i = 1; i < 5; ++i) {
        // The old level is passed as the parent before the pointer moves on, so each object hangs
        // below the previous one.
        level = &t->createObject("Level" + std::to_string(i), level);
        chain.push_back(level);
    }
    for (size_t i = 0; i < chain.size(); ++i) {
        // Runs from 1 to 5, so the division below is safe from zero and the z scale stays
        // positive, from 1.5 down to 0.7.
        const float f = static_cast<float>(i) + 1;
        Transform& tr = chain[i]->transform();
        tr.setLocalPosition({1.3f * f, -0.7f * f, 2.1f / f});
        tr.setLocalEulerAngles({11 * f, 37 * f, -23 * f});
        tr.setLocalScale({1 + 0.1f * f, 0.9f, 1.7f - 0.2f * f});
    }
    // A separate loop, so that the poses are read once the whole chain has its final values.
    for (GameObject* o : chain) {
        SCOPED_TRACE(o->name());
        const Transform::Pose pose = o->transform().pose();
        EXPECT_EQ(pose.position, o->transform().position());
        EXPECT_EQ(pose.rotation, o->transform().rotation());
    }
}

TEST_F(TransformTest, APoseStampSeesEveryChangeUpTheChainAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(GameObject& top, GameObject& middle, GameObject& leaf, GameObject& other)> change;
        bool changes;
    };
    const Case cases[] = {
        {"nothing", [](auto&, auto&, auto&, auto&) {}, false},
        {"the other object moves",
         [](auto&, auto&, auto&, GameObject& other) {
             other.transform().setPosition({1, 0, 0});
         },
         false},
        {"its own local position",
         [](auto&, auto&, GameObject& leaf, auto&) {
             leaf.transform().setLocalPosition({0, 1, 0});
         },
         true},
        {"the parent turns in its own axes",
         [](auto&, GameObject& middle, auto&, auto&) {
             middle.transform().rotate({0, 10, 0});
         },
         true},
        {"the parent turns in world axes",
         [](auto&, GameObject& middle, auto&, auto&) {
             middle.transform().rotate({0, 1, 0}, 10, Space::World);
         },
         true},
        {"the top is scaled",
         [](GameObject& top, auto&, auto&, auto&) {
             // A pose holds no scale, but an ancestor's scale stretches the offsets below it, so
             // it has to count as a change.
             top.transform().setLocalScale({2, 2, 2});
         },
         true},
        {"the top is placed in the world",
         [](GameObject& top, auto&, auto&, auto&) {
             top.transform().setPosition({0, 0, 5});
         },
         true},
        {"the top looks elsewhere",
         [](GameObject& top, auto&, auto&, auto&) {
             top.transform().lookAt({5, 0, 0});
         },
         true},
        {"it moves to another parent",
         [](auto&, auto&, GameObject& leaf, GameObject& other) { leaf.setParent(&other, false); }, true},
        {"the parent moves under the other object",
         [](auto&, GameObject& middle, auto&, GameObject& other) { middle.setParent(&other, false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine per case, because some cases rebuild the hierarchy and would spoil the next
        // one.
        TestEngine e;
        GameObject& top = e->createObject("Top");
        GameObject& middle = e->createObject("Middle", &top);
        GameObject& leaf = e->createObject("Leaf", &middle);
        GameObject& other = e->createObject("Other");
        PoseStamp stamp;
        // An empty stamp must report a change, so a caller that has taken nothing yet does not
        // skip its first update.
        EXPECT_FALSE(stamp.unchanged(leaf.transform())) << "nothing taken yet";
        stamp.take(leaf.transform());
        // Rules out a stamp that always reports a change, which would satisfy the cases expecting
        // one.
        EXPECT_TRUE(stamp.unchanged(leaf.transform()));
        c.change(top, middle, leaf, other);
        EXPECT_EQ(stamp.unchanged(leaf.transform()), !c.changes);
    }
}
