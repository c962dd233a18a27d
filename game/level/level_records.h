#pragma once
// What a player has achieved in each level, kept in the settings store between runs: the most
// stars earned ("LevelStars<N>") and the shortest winning time in seconds ("LevelBestTime<N>"),
// N being the level's build index. A worse run never lowers either.
#include <optional>
#include <string>

namespace md {
class Settings;
}

namespace game {

struct LevelRecord {
    int stars = 0;                  // 0: never won
    std::optional<float> bestTime;  // seconds; none until the level is won
};

LevelRecord readLevelRecord(const md::Settings& settings, int level);
// Keeps the better of the stored and the new result; returns whether `seconds` is a new best.
bool recordLevelWin(md::Settings& settings, int level, int stars, float seconds);

// One, two or three stars for a whole-second level time; a time equal to a limit earns it.
int starRating(float threeStars, float twoStars, int levelTime);
// "mm : ss : hh", as the level's timer shows it.
std::string formatLevelTime(float seconds);

}  // namespace game
