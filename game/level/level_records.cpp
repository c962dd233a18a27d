/*
 * Keeps each level's stars and best time under two settings keys and turns a level time into a
 * star count or display text. Wins are saved through the same reading function, so a stored time
 * rejected as damaged counts as absent and the next win replaces it.
 */
#include "game/level/level_records.h"

#include <cmath>
#include <cstdio>

#include "engine/settings/settings.h"

namespace game {
namespace {

std::string starsKey(int level) { return "LevelStars" + std::to_string(level); }
std::string timeKey(int level) { return "LevelBestTime" + std::to_string(level); }

}  // namespace

LevelRecord readLevelRecord(const md::Settings& settings, int level) {
    LevelRecord r;
    r.stars = settings.getInt(starsKey(level), 0);
    if (settings.hasKey(timeKey(level))) {
        float t = settings.getFloat(timeKey(level), -1);
        // A hand-edited or damaged value is no record.
        if (std::isfinite(t) && t >= 0) r.bestTime = t;
    }
    return r;
}

// Stars and time are judged separately: with 3 stars and 50 s stored, a 2-star win in 45 s keeps
// the 3 stars and stores 45. An equal time is not a new best.
bool recordLevelWin(md::Settings& settings, int level, int stars, float seconds) {
    LevelRecord old = readLevelRecord(settings, level);
    if (stars > old.stars) settings.setInt(starsKey(level), stars);
    bool best = !old.bestTime || seconds < *old.bestTime;
    if (best) settings.setFloat(timeKey(level), seconds);
    return best;
}

// With limits 60 and 90, a time of 60 gives 3, 61 gives 2 and 91 gives 1.
int starRating(float threeStars, float twoStars, int levelTime) {
    const auto t = static_cast<float>(levelTime);
    return threeStars >= t ? 3 : twoStars >= t ? 2 : 1;
}

std::string formatLevelTime(float seconds) {
    int whole = static_cast<int>(seconds);
    // Rounded as the level's timer rounds them, so the best time reads as the run's time did.
    float fraction = std::fmod(seconds * 100.0f, 100.0f);
    // Anything above 99 would round to 99 or to a three-digit 100, so it becomes 00 while the
    // seconds stay: 5.995 s reads "00 : 05 : 00".
    if (fraction > 99) fraction = 0;
    int hundredths = static_cast<int>(std::round(fraction));
    char text[48];
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", whole / 60, whole % 60, hundredths);
    return text;
}

}  // namespace game
