// The scheduler's time-ordered queue: against a plain sorted reference under random waits, stops
// and clock jumps, and through the engine where routines on the two clocks meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/routine/timer_queue.h"
#include "tests/support/test_engine.h"

using namespace md;
using TestEngine = md::test::EngineTestEngine;

namespace {

struct Node : TimerNode {
    uint64_t seq = 0;  // the order in which it was pushed
    void fire() override {}
    void discard() override {}
};

// Draws wait lengths over the ring of short waits, its edge, and the long waits beyond it.
float drawWait(std::mt19937& rng) {
    switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
        case 0: return 0;
        case 1: return std::uniform_real_distribution<float>(7.9f, 8.1f)(rng);
        case 2: return std::uniform_real_distribution<float>(8, 60)(rng);
        case 3: return static_cast<float>(std::uniform_int_distribution<int>(1, 4)(rng)) / 64;  // bucket edges
        default: return std::uniform_real_distribution<float>(0, 3)(rng);
    }
}

// Steps of a clock: mostly frames, sometimes a jump past every bucket, sometimes standing still.
double drawStep(std::mt19937& rng) {
    switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
        case 0: return 0;
        case 1: return std::uniform_real_distribution<double>(5, 40)(rng);
        default: return std::uniform_real_distribution<double>(0.001, 0.1)(rng);
    }
}

TEST(TimerQueue, TakesOutExactlyWhatIsDueInOrderOfDueTimeThenArrival) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(seed);
        std::vector<std::unique_ptr<Node>> nodes;
        TimerQueue queue;
        std::set<std::pair<double, uint64_t>> reference;  // (due, seq) of what is queued
        std::vector<Node*> queued;
        double now = 0;
        uint64_t seq = 0;
        for (int round = 0; round < 400; ++round) {
            for (int k = std::uniform_int_distribution<int>(0, 12)(rng); k > 0; --k) {
                auto& n = nodes.emplace_back(std::make_unique<Node>());
                n->due = now + drawWait(rng);
                n->seq = ++seq;
                queue.push(n.get());
                reference.insert({n->due, n->seq});
                queued.push_back(n.get());
            }
            // Stops: taken out wherever they sit.
            for (int k = std::uniform_int_distribution<int>(0, 3)(rng); k > 0 && !queued.empty(); --k) {
                size_t i = std::uniform_int_distribution<size_t>(0, queued.size() - 1)(rng);
                queue.remove(queued[i]);
                reference.erase({queued[i]->due, queued[i]->seq});
                queued.erase(queued.begin() + static_cast<std::ptrdiff_t>(i));
            }
            now += drawStep(rng);
            std::vector<TimerNode*> taken;
            queue.takeDue(now, taken);
            std::vector<std::pair<double, uint64_t>> expected, got;
            while (!reference.empty() && reference.begin()->first <= now) {
                expected.push_back(*reference.begin());
                reference.erase(reference.begin());
            }
            for (TimerNode* n : taken) {
                got.emplace_back(n->due, static_cast<Node*>(n)->seq);
                std::erase(queued, static_cast<Node*>(n));
                // A taken node still names its old place, which another node may hold by now.
                ASSERT_FALSE(queue.remove(n)) << "seed " << seed << ", round " << round;
            }
            ASSERT_EQ(got, expected) << "seed " << seed << ", round " << round;
            ASSERT_EQ(queue.size(), reference.size()) << "seed " << seed << ", round " << round;
        }
    }
}

TEST(TimerQueue, RemovingANodeOfAnotherQueueLeavesThisOneAlone) {
    TimerQueue scaled, real;
    Node a, b;
    a.due = 0.5;
    b.due = 1;
    scaled.push(&a);
    real.push(&b);
    scaled.remove(&b);
    std::vector<TimerNode*> taken;
    scaled.takeDue(2, taken);
    EXPECT_EQ(taken, std::vector<TimerNode*>{&a});
    EXPECT_EQ(real.size(), 1u);
}

struct Sleeper : Behaviour {
    std::vector<int> woke;
    Routine scaled(float s, int id) {
        co_await seconds(s);
        woke.push_back(id);
    }
    Routine real(float s, int id) {
        co_await realSeconds(s);
        woke.push_back(id);
    }
    // Stops the routines named "victim" when it wakes, in the same pass as theirs.
    Routine stopsVictims(float s) {
        co_await seconds(s);
        woke.push_back(0);
        stopRoutine("victim");
    }
};

// Two waits of 0 s that begin in the same frame, so at the same moment: one in the frame's update,
// before the pass of its frame (which must keep it for the next), one by a routine that wakes in
// that pass.
struct ZeroWaits : Behaviour {
    std::vector<int> woke;
    bool started = false;
    Routine zero(int id) {
        co_await seconds(0);
        woke.push_back(id);
    }
    Routine wakesThenWaitsZero(float s) {
        co_await seconds(s);
        co_await seconds(0);
        woke.push_back(2);
    }
    void update() override {
        if (started || time().time() < 0.5) return;
        started = true;
        startRoutine(zero(1));
    }
};

void registerSleeper(Registry& r) {
    r.add<Sleeper>("QueueSleeper");
    r.add<ZeroWaits>("QueueZeroWaits");
}

TEST(TimerQueue, StoppingARealTimeWaitKeepsTheScaledOnesOfOthers) {
    TestEngine t{registerSleeper};
    auto& a = t->createObject("A").addComponent<Sleeper>();
    auto& b = t->createObject("B").addComponent<Sleeper>();
    a.startRoutine("real", a.real(1, 1));
    b.startRoutine(b.scaled(0.5f, 2));
    b.startRoutine(b.scaled(20, 3));  // a long wait
    a.stopRoutine("real");
    t.run(21, 0.1f);
    EXPECT_TRUE(a.woke.empty());
    EXPECT_EQ(b.woke, (std::vector<int>{2, 3}));
    EXPECT_EQ(t->scheduler().sleepingCount(), 0u);
}

TEST(TimerQueue, ARoutineStoppedByAnotherWakingInTheSameFrameDoesNotWake) {
    TestEngine t{registerSleeper};
    auto& s = t->createObject("S").addComponent<Sleeper>();
    s.startRoutine(s.stopsVictims(0.5f));
    s.startRoutine("victim", s.scaled(0.5f, 1));   // same moment, after it
    s.startRoutine("victim", s.scaled(0.52f, 2));  // a later moment within the same frame
    s.startRoutine("victim", s.scaled(30, 3));     // among the long waits
    s.startRoutine(s.scaled(0.52f, 4));
    t.run(40, 0.1f);
    EXPECT_EQ(s.woke, (std::vector<int>{0, 4}));
    EXPECT_EQ(t->scheduler().sleepingCount(), 0u);
}

TEST(TimerQueue, WaitsResumeInOrderWhenOneFrameJumpsPastThemAll) {
    TestEngine t{registerSleeper};
    auto& s = t->createObject("S").addComponent<Sleeper>();
    for (int id : {5, 1, 4, 2, 3}) s.startRoutine(s.scaled(static_cast<float>(id) * 4.5f, id));
    t->time().setTimeScale(100);
    t->tick(1.0f / 3);  // 33 s of game time in one frame
    EXPECT_EQ(s.woke, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(TimerQueue, OfEqualMomentsAWaitBegunBeforeTheFramesPassWakesFirst) {
    TestEngine t{registerSleeper};
    auto& z = t->createObject("Z").addComponent<ZeroWaits>();
    z.startRoutine(z.wakesThenWaitsZero(0.5f));
    t.frames(2, 0.25f);  // the second frame reaches 0.5 s: both waits of 0 s begin in it
    EXPECT_TRUE(z.woke.empty());
    t.frames(1, 0.25f);
    EXPECT_EQ(z.woke, (std::vector<int>{1, 2}));
}

TEST(TimerQueue, ClocksStartedAfreshKeepEveryWaitsTimeLeftAndTakeNewWaitsFromZero) {
    TestEngine t{registerSleeper};
    auto& s = t->createObject("S").addComponent<Sleeper>();
    t.run(100, 0.25f);
    t->time().setTimeScale(0.5f);
    s.startRoutine(s.scaled(1, 1));   // due at 101 s of game time: 1 s left
    s.startRoutine(s.real(3, 2));     // 3 s of real time left
    s.startRoutine(s.scaled(20, 3));  // among the long waits
    t->startClocksAfresh();
    EXPECT_EQ(t->time().time(), 0);
    EXPECT_EQ(t->time().unscaledTime(), 0);
    EXPECT_EQ(t->time().timeScale(), 1);
    EXPECT_EQ(t->time().snapshot().fixedAccumulator, 0);
    // A wait begun on the fresh clocks sorts among the older ones by the time each has left.
    s.startRoutine(s.scaled(2, 4));
    t.run(0.75, 0.25f);
    EXPECT_TRUE(s.woke.empty());
    t.run(0.25, 0.25f);
    EXPECT_EQ(s.woke, (std::vector<int>{1}));
    t.run(2, 0.25f);
    EXPECT_EQ(s.woke, (std::vector<int>{1, 4, 2}));
    t.run(17, 0.25f);
    EXPECT_EQ(s.woke, (std::vector<int>{1, 4, 2, 3}));
}

}  // namespace
