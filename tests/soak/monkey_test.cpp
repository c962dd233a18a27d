// Monkey soak: random taps, presses, drags, keys and tilts over every shipped scene, headless and
// seeded, letting the buttons take the game wherever they lead. A crash, a hang or a sanitizer
// report is a failure; the failing session's seed is printed so it can be kept as a regression.
// `make test` runs one short session per scene; `make soak` runs hundreds (MD_SOAK_SESSIONS,
// MD_SOAK_SECONDS) in the sanitizer build.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/keys.h"
#include "engine/scene/content_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// What the monkey may press: every button on the screen, found again each time (scenes change).
std::vector<GameObject*> buttons(Engine& engine) {
    std::vector<GameObject*> out;
    for (auto& root : engine.roots())
        for (Button* b : root->getAllInChildren<Button>()) out.push_back(&b->gameObject());
    return out;
}

class Monkey {
public:
    Monkey(test::TestEngine& t, unsigned seed) : t_(t), random_(seed) {}

    // One frame of mischief, then the frame.
    void frame() {
        Input& input = t_->input();
        int roll = pick(100);
        if (roll < 25) tapButton();
        else if (roll < 40) touch(input);
        else if (roll < 60) key(input);
        else if (roll < 65) input.setAcceleration({uniform(-2, 2), uniform(-2, 2), uniform(-2, 2)});
        t_.frames(1);
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random_); }

    void tapButton() {
        auto all = buttons(t_.engine());
        UiSystem* ui = UiSystem::of(t_.engine());
        if (all.empty() || !ui) return;
        GameObject* target = all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
        if (auto rect = ui->screenRect(*target)) {
            int id = nextTouch_++;
            t_->input().queueTouch(id, TouchPhase::Began, rect->center());
            held_.push_back({id, rect->center()});
        }
    }

    void touch(Input& input) {
        if (!held_.empty() && pick(2) == 0) {
            size_t i = static_cast<size_t>(pick(static_cast<int>(held_.size())));
            TouchPhase phase = pick(3) == 0   ? TouchPhase::Moved
                               : pick(5) == 0 ? TouchPhase::Canceled
                                              : TouchPhase::Ended;
            Vec2 at = held_[i].position + Vec2{uniform(-50, 50), uniform(-50, 50)};
            input.queueTouch(held_[i].id, phase, at);
            if (phase != TouchPhase::Moved) held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
            else held_[i].position = at;
            return;
        }
        Vec2 at{uniform(-20, 1300), uniform(-20, 740)};
        int id = nextTouch_++;
        input.queueTouch(id, TouchPhase::Began, at);
        held_.push_back({id, at});
    }

    void key(Input& input) {
        constexpr auto& keys = EnumTraits<Key>::values;
        Key k = keys[static_cast<size_t>(pick(static_cast<int>(std::size(keys))))].second;
        if (k == Key::None) return;
        input.queueKey(k, pick(2) == 0);
    }

    struct Finger {
        int id;
        Vec2 position;
    };
    test::TestEngine& t_;
    std::mt19937 random_;
    std::vector<Finger> held_;
    int nextTouch_ = 1;
};

}  // namespace

TEST(MonkeySoak, RandomInputOverEveryScene) {
    std::vector<std::string> scenes;
    {
        test::TestEngine probe({}, MD_SOURCE_CONTENT);
        scenes = probe->content()->sceneFiles();
    }
    ASSERT_FALSE(scenes.empty());
    const int sessions = envInt("MD_SOAK_SESSIONS", static_cast<int>(scenes.size()));
    const double seconds = envInt("MD_SOAK_SECONDS", 3);
    const unsigned baseSeed = static_cast<unsigned>(envInt("MD_SOAK_SEED", 1));
    auto start = std::chrono::steady_clock::now();
    double played = 0;
    for (int i = 0; i < sessions; ++i) {
        const std::string& scene = scenes[static_cast<size_t>(i) % scenes.size()];
        const unsigned seed = baseSeed + static_cast<unsigned>(i);
        SCOPED_TRACE("scene " + scene + ", MD_SOAK_SEED=" + std::to_string(seed) + " MD_SOAK_SESSIONS=1");
        test::TestEngine t({}, MD_SOURCE_CONTENT);
        ASSERT_TRUE(t->loadSceneNow(scene));
        Monkey monkey(t, seed);
        const int frames = static_cast<int>(seconds * 60);
        for (int f = 0; f < frames && !t.platform().quitRequested(); ++f) monkey.frame();
        played += seconds;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "monkey soak: " << sessions << " sessions over " << scenes.size() << " scenes, " << played
              << " s of play in " << wall << " s, 0 failures\n";
}
