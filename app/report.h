#pragma once
// `missiondrive --report [CHART.png]`: what the players did, from the data folder's analytics.db
// (levels started, completed and failed, pauses, restarts, and the interstitials the screens
// asked for by placement) and settings.db (each level's best time and stars): a table on stdout,
// and with a file name a bar chart of the level runs as a PNG.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/options.h"

namespace app {

struct LevelFigures {
    int started = 0, completed = 0, failed = 0, pauses = 0, restarts = 0;
    std::optional<float> bestTime;
    int stars = 0;
};

struct ReportFigures {
    std::map<int, LevelFigures> levels;     // by build index
    std::map<std::string, int> adRequests;  // placement name -> interstitials asked for
};

// The figures of a data folder; `problem` says why there are none (no analytics.db, a damaged one).
ReportFigures readReportFigures(const std::filesystem::path& data, std::string& problem);
std::string reportTable(const ReportFigures& figures);
bool writeReportChart(const ReportFigures& figures, const std::filesystem::path& file, std::string& problem);

int report(const Options& options);

}  // namespace app
