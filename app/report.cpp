/*
 * Gathers per-level counts from the analytics events and saved settings, then prints them as a
 * fixed-width table and, on request, paints them as a bar chart. `report` drives it:
 * `readReportFigures` opens the events database and passes one ReportFigures through `readEvents`
 * and then `readRecords`, and both outputs only read the result. Events have to come before
 * records, because a "ShowAds" value of 1 discards the ad requests counted so far. The chart is
 * drawn on a Canvas held in memory and written to disk as the last step.
 */
#include "app/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/data_folder.h"
#include "engine/render/font_face.h"
#include "engine/render/png_file.h"
#include "engine/storage/sqlite_connection.h"

namespace app {
namespace {

// "Level12" -> 12; anything else -> none.
std::optional<int> levelOf(const std::string& value, const std::string& prefix) {
    // The prefix must be followed by something, so "Level" alone gives none, and so does
    // "LevelStars7" read with the prefix "Level", as 'S' is no digit.
    if (value.rfind(prefix, 0) != 0 || value.size() == prefix.size()) return std::nullopt;
    int n = 0;
    for (size_t i = prefix.size(); i < value.size(); ++i) {
        // Tested before the multiplication, so n never gets past 1000009 and a long run of digits
        // cannot overflow the int.
        if (!std::isdigit(static_cast<unsigned char>(value[i])) || n > 100000) return std::nullopt;
        n = n * 10 + (value[i] - '0');
    }
    return n;
}

// Minutes, seconds and hundredths: 75.5 gives whole 75 and fraction 50, hence "01 : 15 : 50".
std::string clock(float seconds) {
    int whole = static_cast<int>(seconds);
    char text[32];
    float fraction = std::fmod(seconds * 100.0f, 100.0f);  // rounded as the level's timer rounds it
    // Above 99 the rounding could reach 100 and need a third digit. The hundredths go to 0 with no
    // carry into the seconds, so 59.996 shows as "00 : 59 : 00".
    if (fraction > 99) fraction = 0;
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", whole / 60, whole % 60,
                  static_cast<int>(std::round(fraction)));
    return text;
}

void readEvents(md::SqliteConnection& db, ReportFigures& f) {
    md::SqliteStatement st;
    if (db.prepare("SELECT name, ifnull(param, ''), ifnull(value, '') FROM events ORDER BY seq", st) != SQLITE_OK)
        return;
    while (st.step() == SQLITE_ROW) {
        const std::string name = st.columnText(0), param = st.columnText(1), value = st.columnText(2);
        // Button rows end here: "LevelSelection:3" counts an ad request but adds nothing to level
        // 3, whose start is counted from its own LevelProgression row.
        if (name == "MainMenuEvents" && param == "ButtonClicked") {
            // A level started from the selection asks for the Loading2 interstitial.
            if (levelOf(value, "LevelSelection:")) ++f.adRequests["Loading2"];
            continue;
        }
        auto level = levelOf(value, "Level");
        if (!level) continue;
        // Creates a zeroed entry on first sight, so a level gets a table row even if none of the
        // tests below match.
        LevelFigures& l = f.levels[*level];
        if (name == "LevelProgression" && param == "Started") ++l.started;
        // The comma keeps both increments under the one `if`; a semicolon there would count a
        // request for every level event.
        if (name == "LevelProgression" && param == "Completed") ++l.completed, ++f.adRequests["Complete"];
        if (name == "LevelProgression" && param == "Failed") ++l.failed, ++f.adRequests["Fail"];
        if (name == "LevelDesignEvents" && param == "PauseClicked") ++l.pauses, ++f.adRequests["Pause"];
        if (name == "LevelDesignEvents" && param == "RestartClicked") ++l.restarts;
    }
}

void readRecords(const std::filesystem::path& file, ReportFigures& f) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    md::SqliteConnection db(file);
    if (db.openResult() != SQLITE_OK) return;
    md::SqliteStatement st;
    // LIKE only narrows the rows; `levelOf` below decides which keys really count.
    if (db.prepare("SELECT key, value FROM settings WHERE key LIKE 'Level%'", st) != SQLITE_OK) return;
    bool noAds = false;
    while (st.step() == SQLITE_ROW) {
        const std::string key = st.columnText(0);
        // May add a level that has no events; it then shows zero runs beside its stars.
        if (auto n = levelOf(key, "LevelStars")) f.levels[*n].stars = static_cast<int>(st.columnInt(1));
        if (auto n = levelOf(key, "LevelBestTime")) f.levels[*n].bestTime = static_cast<float>(st.columnDouble(1));
    }
    md::SqliteStatement ads;
    if (db.prepare("SELECT value FROM settings WHERE key = 'ShowAds'", ads) == SQLITE_OK && ads.step() == SQLITE_ROW)
        noAds = ads.columnInt(0) == 1;
    // With "ShowAds" 1 the game's screens ask for no interstitials at all.
    if (noAds) f.adRequests.clear();
}

}  // namespace

// `problem` is written only on failure and never cleared, so the caller must pass it in empty.
ReportFigures readReportFigures(const std::filesystem::path& data, std::string& problem) {
    ReportFigures f;
    const std::filesystem::path events = data / "analytics.db";
    std::error_code ec;
    if (!std::filesystem::exists(events, ec)) {
        problem = "no analytics in " + data.string() + " (nothing has been played with this data folder)";
        return f;
    }
    md::SqliteConnection db(events);
    if (db.openResult() != SQLITE_OK) {
        problem = events.string() + ": " + db.errorMessage();
        return f;
    }
    readEvents(db, f);
    readRecords(data / "settings.db", f);
    // Adds the missing placements with 0 and leaves existing counts alone, so these four are
    // listed even after `readRecords` has cleared the map.
    for (const char* placement : {"Loading2", "Pause", "Complete", "Fail"}) f.adRequests.try_emplace(placement, 0);
    return f;
}

std::string reportTable(const ReportFigures& f) {
    std::ostringstream out;
    char line[160];
    std::snprintf(line, sizeof line, "%-8s %8s %10s %7s %7s %9s  %-13s %s\n", "level", "started", "completed", "failed",
                  "pauses", "restarts", "best time", "stars");
    out << line;
    for (auto& [level, l] : f.levels) {
        // Widths must match those of the heading above. The temporary strings live until the call
        // ends, so their `c_str()` pointers stay valid.
        std::snprintf(line, sizeof line, "%-8s %8d %10d %7d %7d %9d  %-13s %d\n",
                      ("Level" + std::to_string(level)).c_str(), l.started, l.completed, l.failed, l.pauses, l.restarts,
                      l.bestTime ? clock(*l.bestTime).c_str() : "-", l.stars);
        out << line;
    }
    out << "interstitials asked for, by placement:";
    for (auto& [placement, n] : f.adRequests) out << " " << placement << " " << n;
    out << "\n";
    return out.str();
}

namespace {

struct Rgb {
    unsigned char r, g, b, a;
};

// A small picture to draw bars and words into.
class Canvas {
public:
    Canvas(int w, int h) {
        image_.width = w;
        image_.height = h;
        // Four bytes a pixel, all 255: the picture starts opaque white.
        image_.pixels.assign(static_cast<size_t>(w) * h * 4, 255);
        font_ = md::FontFace::load(md::defaultFontFile(), fontProblem_);
    }
    // The right and bottom edges are excluded and the rectangle is clipped to the picture, so a
    // bar of height 0 draws nothing.
    void fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::max(y0, 0); y < std::min(y1, image_.height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, image_.width); ++x) put(x, y, c, 1);
    }
    // Text with its baseline at y; centred on x when asked. Without the font, no words.
    void text(const std::string& s, float x, float y, float size, Rgb c, bool centred = false) {
        if (!font_) return;
        float width = 0;
        // The full width is summed first because centring needs it before the first glyph is
        // placed.
        for (char ch : s) width += font_->advance(static_cast<unsigned char>(ch), size);
        float pen = centred ? x - width / 2 : x;
        for (char ch : s) {
            md::GlyphBitmap g = font_->rasterize(static_cast<unsigned char>(ch), size);
            for (int gy = 0; gy < g.height; ++gy)
                for (int gx = 0; gx < g.width; ++gx) {
                    float a = g.coverage[static_cast<size_t>(gy) * g.width + gx] / 255.0f;
                    int px = static_cast<int>(pen) + g.left + gx, py = static_cast<int>(y) + g.top + gy;
                    if (a > 0 && px >= 0 && py >= 0 && px < image_.width && py < image_.height) put(px, py, c, a);
                }
            pen += font_->advance(static_cast<unsigned char>(ch), size);
        }
    }
    const md::RgbaImage& image() const { return image_; }

private:
    // Blends by `a`, not by `c.a`: 40 over white at 0.5 gives 147.5, stored as 148. There is no
    // bounds check, so callers clip first.
    void put(int x, int y, Rgb c, float a) {
        unsigned char* p = &image_.pixels[(static_cast<size_t>(y) * image_.width + x) * 4];
        const unsigned char rgb[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) p[i] = static_cast<unsigned char>(std::lround(p[i] * (1 - a) + rgb[i] * a));
        p[3] = 255;
    }
    md::RgbaImage image_;
    std::unique_ptr<md::FontFace> font_;
    std::string fontProblem_;
};

}  // namespace

bool writeReportChart(const ReportFigures& f, const std::filesystem::path& file, std::string& problem) {
    const int w = 960, h = 540, left = 70, right = 30, top = 80, bottom = 70;
    Canvas c(w, h);
    const Rgb ink{40, 48, 60, 255}, grid{220, 224, 230, 255};
    const Rgb colours[3] = {{70, 110, 200, 255}, {60, 170, 90, 255}, {210, 70, 60, 255}};
    c.text("Level runs: started, completed, failed", left, 40, 24, ink);
    const char* names[3] = {"started", "completed", "failed"};
    for (int i = 0; i < 3; ++i) {
        int x = left + 520 + i * 130;
        c.fill(x, 26, x + 16, 42, colours[i]);
        c.text(names[i], static_cast<float>(x + 22), 40, 16, ink);
    }
    // Starts at 1 so that the divisions by `most` and `lines` hold when nothing was played.
    int most = 1;
    for (auto& [level, l] : f.levels) most = std::max({most, l.started, l.completed, l.failed});
    const int plotH = h - top - bottom, plotW = w - left - right;
    // Whole numbers on the axis: a line for each up to four, else four lines.
    const int lines = std::min(most, 4);
    for (int i = 0; i <= lines; ++i) {
        int y = top + plotH - plotH * i / lines;
        c.fill(left, y, w - right, y + 1, grid);
        // Adding half the divisor rounds to the nearest whole number: with `most` 10 and four
        // lines the labels are 0, 3, 5, 8 and 10.
        c.text(std::to_string((most * i + lines / 2) / lines), 20, static_cast<float>(y + 5), 14, ink);
    }
    const int groups = std::max<int>(static_cast<int>(f.levels.size()), 1);
    // A quarter of the group per bar leaves a quarter as spacing. Five levels give groups of 172
    // pixels and bars of 40, the upper limit.
    const int groupW = plotW / groups, barW = std::max(4, std::min(40, groupW / 4));
    int g = 0;
    for (auto& [level, l] : f.levels) {
        const int values[3] = {l.started, l.completed, l.failed};
        // Centres the three bars in their group. Groups follow map order, not level number, so
        // skipped levels leave no hole.
        int x0 = left + g * groupW + (groupW - 3 * barW) / 2;
        for (int i = 0; i < 3; ++i) {
            int bar = plotH * values[i] / most;
            // `most` is at least every value, so no bar rises above the plot; the 2 taken off
            // separates neighbours.
            c.fill(x0 + i * barW, top + plotH - bar, x0 + (i + 1) * barW - 2, top + plotH, colours[i]);
        }
        c.text("Level " + std::to_string(level), static_cast<float>(left + g * groupW) + static_cast<float>(groupW) / 2,
               h - bottom + 26.0f, 15, ink, true);
        ++g;
    }
    // Drawn last, so that it covers the lowest grid line.
    c.fill(left, top + plotH, w - right, top + plotH + 2, ink);
    if (!md::writePng(file, c.image())) {
        problem = "cannot write the chart " + file.string();
        return false;
    }
    return true;
}

int report(const Options& options) {
    std::filesystem::path data = dataFolder(options.dataDir);
    std::string problem;
    ReportFigures f = readReportFigures(data, problem);
    if (!problem.empty()) {
        std::fprintf(stderr, "missiondrive: %s\n", problem.c_str());
        return 2;  // as for a missing input file
    }
    // Printed before the chart is tried, so a chart that cannot be written still leaves the table
    // on stdout, with status 1.
    std::fputs(reportTable(f).c_str(), stdout);
    if (options.reportChart) {
        if (!writeReportChart(f, *options.reportChart, problem)) {
            std::fprintf(stderr, "missiondrive: %s\n", problem.c_str());
            return 1;
        }
        std::printf("chart: %s\n", options.reportChart->c_str());
    }
    return 0;
}

}  // namespace app
