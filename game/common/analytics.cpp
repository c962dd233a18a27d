/*
 * Forwards events to the engine's analytics client, which is looked up anew at each call, so an
 * event sent while there is none is dropped, not queued.
 */
#include "game/common/analytics.h"

#include "packages/analytics/analytics_client.h"

namespace game {

void LogAnalyticsEvent(md::Engine& engine, std::string_view name, std::string_view parameter, std::string_view value) {
    if (auto* client = pkg::analyticsOf(engine)) client->logEvent(name, parameter, value);
}

void LogAnalyticsEvent(md::Engine& engine, std::string_view name) {
    if (auto* client = pkg::analyticsOf(engine)) client->logEvent(name);
}

std::string levelValue(int buildIndex) { return "Level" + std::to_string(buildIndex); }

}  // namespace game
