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

bool recordLevelWin(md::Settings& settings, int level, int stars, float seconds) {
    LevelRecord old = readLevelRecord(settings, level);
    if (stars > old.stars) settings.setInt(starsKey(level), stars);
    bool best = !old.bestTime || seconds < *old.bestTime;
    if (best) settings.setFloat(timeKey(level), seconds);
    return best;
}

int starRating(float threeStars, float twoStars, int levelTime) {
    const auto t = static_cast<float>(levelTime);
    return threeStars >= t ? 3 : twoStars >= t ? 2 : 1;
}

std::string formatLevelTime(float seconds) {
    // Rounded to whole hundredths first, so that 21.996 s reads 00 : 22 : 00: hundredths that
    // round up to a whole second carry into the seconds instead of showing 00.
    const long long hundredthsTotal = std::llround(static_cast<double>(seconds) * 100.0);
    const long long whole = hundredthsTotal / 100;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld : %02lld : %02lld", whole / 60, whole % 60, hundredthsTotal % 100);
    return text;
}

}  // namespace game
