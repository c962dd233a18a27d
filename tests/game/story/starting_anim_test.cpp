// Starting_Anim: each enabling places the cut-scene rig at the spawn point, in world space.
#include "game/story/starting_anim.h"

#include "tests/game/story/story_scene.h"

using namespace story_test;

namespace {
// Checks that enabling an object moves a separate rig to the world position and rotation of a
// spawn point. The rig sits under a moved and turned parent, so that a local write could not pass
// for a world one. The test displaces the rig, enables the object, reads the rig's world pose and
// disables the object again, twice over.
class StartingAnimTest : public StoryTest {};
}  // namespace

TEST_F(StartingAnimTest, PlacesTheRigAtTheSpawnPointEachTimeItIsEnabled) {
    // With World at x = 100 and a yaw of 45, writing the spawn pose as local values would put the
    // rig beyond x = 100 with a yaw of 135, instead of at x = 5 with a yaw of 90.
    load("", "", R"(, {"name": "World", "position": [100, 0, 0], "euler": [0, 45, 0], "children": [{"name": "Rig"}]},
                   {"name": "Spawn", "position": [5, 1, 3], "euler": [0, 90, 0]},
                   {"name": "Cut", "children": [{"name": "Intro", "active": false,
                    "components": [{"type": "Starting_Anim", "CutScene": "World/Rig", "spawnPoint": "Spawn"}]}]})");
    md::Transform& rig = object("World/Rig").transform();
    for (int enabling = 1; enabling <= 2; ++enabling) {
        SCOPED_TRACE(enabling);
        // The rig is moved away on each pass; otherwise the second one would pass on the pose left
        // by the first.
        rig.setPosition({-7, 2, 9});
        rig.setRotation(md::Quat::euler({10, 20, 30}));
        object("Cut/Intro").setActive(true);
        md::Vec3 p = rig.position();
        EXPECT_NEAR(p.x, 5, 1e-4);
        EXPECT_NEAR(p.y, 1, 1e-4);
        EXPECT_NEAR(p.z, 3, 1e-4);
        md::Vec3 e = rig.eulerAngles();
        EXPECT_NEAR(e.x, 0, 1e-3);
        EXPECT_NEAR(e.y, 90, 1e-3);
        EXPECT_NEAR(e.z, 0, 1e-3);
        // Switching off here makes the next setActive(true) a real enabling.
        object("Cut/Intro").setActive(false);
    }
}
