/*
 * Both displays read the settings store each time their object is enabled and keep no copy of the
 * records, so a result saved in between appears at the next opening. The badges walk the checker's
 * list and find their parts by child name; a part the template lacks is skipped. The best-time
 * text compares the stored record with the level manager's time, so the win has to be recorded
 * before its panel opens.
 */
#include "game/level/progress_display.h"

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/level_progress.h"
#include "game/level/level_records.h"

namespace game {
namespace {

constexpr md::Color kLitStar{1.0f, 0.82f, 0.25f, 1};
constexpr md::Color kDimStar{1, 1, 1, 0.18f};

}  // namespace

void LevelBadges::onEnable() {
    auto* checker = gameObject().get<LevelChecker>();
    if (!checker || !badge) return;
    // The position in the list gives the level number: entry 0 is level 1. An empty entry is
    // skipped without shifting the levels after it.
    for (size_t i = 0; i < checker->Levels.size(); ++i)
        if (checker->Levels[i]) fill(*checker->Levels[i], static_cast<int>(i) + 1);
}

void LevelBadges::fill(md::GameObject& button, int level) {
    md::GameObject* copy = button.findChild("Badge");
    if (!copy) {
        copy = engine().instantiate(badge, button.transform().position(), button.transform().rotation(), &button);
        if (!copy) return;
        // The search above looks for this name, so at the next opening the copy is found and not
        // made again.
        copy->setName("Badge");
    }
    const LevelRecord record = readLevelRecord(settings(), level);
    auto* pressable = button.get<md::Button>();
    const bool locked = pressable && !pressable->interactable;
    if (md::GameObject* lock = copy->findChild("Lock")) lock->setActive(locked);
    for (int s = 1; s <= 3; ++s)
        if (md::GameObject* star = copy->findChild("Star" + std::to_string(s))) {
            star->setActive(!locked);
            // With two stars earned, s = 1 and 2 are lit and 3 is dim.
            if (auto* image = star->get<md::Image>()) image->color = s <= record.stars ? kLitStar : kDimStar;
        }
    if (md::GameObject* best = copy->findChild("Best"))
        if (auto* text = best->get<md::Text>()) text->text = record.bestTime ? formatLevelTime(*record.bestTime) : "";
}

void BestTimeText::onEnable() {
    auto* text = gameObject().get<md::Text>();
    if (!text || !GameManager::GM) return;
    const int level = engine().activeSceneBuildIndex();
    const LevelRecord record = readLevelRecord(settings(), level);
    if (!record.bestTime) {
        text->text.clear();
        return;
    }
    // The record is written before the panel opens, so this run's time may be the best itself.
    const bool thisRun = std::abs(*record.bestTime - GameManager::GM->startTime) < 1e-4f;
    text->text = (thisRun ? "NEW BEST " : "BEST ") + formatLevelTime(*record.bestTime) + " s";
}

}  // namespace game
