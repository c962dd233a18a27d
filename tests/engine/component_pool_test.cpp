// Where components live: the engine makes them in its pool and takes them back there, whatever
// made them (a script's addComponent, a scene file through the class record); one made by hand,
// or too large for a slot, lives on the heap; and every one is freed where it came from, even
// after its engine has gone.
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/registry/registry.h"
#include "tests/support/test_engine.h"

namespace md {
namespace {

using test::TestEngine;

struct Small : Behaviour {
    int value = 0;
    static void reflect(Reflector<Small>& r) { r.field<&Small::value>("value"); }
};

// Beyond the largest slot.
struct Large : Behaviour {
    char bytes[2 * SlotPool::kMaxBytes] = {};
};

struct FailsToConstruct : Behaviour {
    FailsToConstruct() { throw std::runtime_error("no"); }
};

void registerClasses(Registry& r) {
    r.add<Small>("PoolSmall");
    r.add<Large>("PoolLarge");
}

TEST(ComponentPool, ComponentsTheEngineMakesLiveInItsPoolAndGoBackWhenDestroyed) {
    TestEngine t{registerClasses};
    const SlotPool& pool = *t->componentPool();
    const size_t empty = pool.liveSlots();
    const nlohmann::json scene = {
        {"scene", "Pooled"},
        {"objects", {{{"name", "Loaded"}, {"components", {{{"type", "PoolSmall"}, {"value", 5}}}}}}}};
    ASSERT_TRUE(t->loadSceneFromJson("Pooled", scene));
    EXPECT_EQ(t.object("Loaded").get<Small>()->value, 5);
    EXPECT_EQ(pool.liveSlots(), empty + 1);

    GameObject& scripted = t->createObject("Scripted");
    scripted.addComponent<Small>();
    scripted.addComponent<Large>();  // too large for a slot: on the heap
    EXPECT_EQ(pool.liveSlots(), empty + 2);
    t->destroy(scripted);
    t->tick(0.01f);
    EXPECT_EQ(pool.liveSlots(), empty + 1);
}

TEST(ComponentPool, AComponentWhoseConstructorThrowsGivesItsSlotBack) {
    TestEngine t{registerClasses};
    SlotPool* pool = t->componentPool();
    const size_t before = pool->liveSlots();
    EXPECT_THROW(makeComponent<FailsToConstruct>(pool), std::runtime_error);
    EXPECT_EQ(pool->liveSlots(), before);
}

// Made through the class record and kept past the engine: freed into a pool that outlived its
// owner for it (the sanitizers see any use of freed memory), and a hand-made one from the heap.
TEST(ComponentPool, AComponentMayOutliveItsEngineAndOneMadeByHandLivesOnTheHeap) {
    std::unique_ptr<Component> kept;
    {
        TestEngine local{registerClasses};
        const ClassInfo* info = local.registry().find("PoolSmall");
        ASSERT_NE(info, nullptr);
        SlotPool* pool = local->componentPool();
        const size_t before = pool->liveSlots();
        kept = info->create(pool);
        EXPECT_EQ(pool->liveSlots(), before + 1);
    }
    static_cast<Small&>(*kept).value = 7;
    kept.reset();

    auto byHand = std::make_unique<Small>();
    byHand->value = 1;
    byHand.reset();
}

}  // namespace
}  // namespace md
