// Database files: settings.db or analytics.db (the first byte chooses) holding any bytes, opened,
// read and written as the game does at start. Damage must end as a file kept aside and a fresh
// store, never as a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "packages/analytics/analytics_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    namespace fs = std::filesystem;
    static const fs::path folder = fs::temp_directory_path() / ("md-fuzz-db-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const bool settings = data[0] & 1;
    std::ofstream(folder / (settings ? "settings.db" : "analytics.db"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    md::Log log;
    if (settings) {
        auto s = md::Settings::open(folder, log);
        (void)s->getInt("LevelsUnlocked", 1);
        (void)s->getString("name");
        s->setInt("LevelsUnlocked", 2);
    } else {
        pkg::AnalyticsClient::Options o;
        o.folder = folder;
        pkg::AnalyticsClient client(o, log, [] { return 0.0; });
        client.logEvent("LevelProgression", "Started", "Level1");
        (void)client.events();
    }
    return 0;
}
