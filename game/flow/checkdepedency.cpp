#include "game/flow/checkdepedency.h"

#include "game/common/analytics.h"
#include "packages/analytics/analytics_client.h"

namespace game {

void checkdepedency::awake() {
    pkg::AnalyticsClient* client = pkg::analyticsOf(engine());
    if (!client) return;
    md::Log& log = this->log();
    // The continuation runs on the client's worker thread: it may touch only the client and the
    // log, both of which take calls from any thread, and no scene object (not even this one).
    client->checkAndFixDependenciesAsync([client, &log](pkg::DependencyStatus status) {
        if (status == pkg::DependencyStatus::Available) {
            (void)client->defaultInstance();
            client->setLogLevel(pkg::AnalyticsLogLevel::Debug);
            log.error("DepdencySolved");
        } else {
            log.error(std::string("Could not resolve all Firebase dependencies: ") + pkg::dependencyStatusName(status));
        }
    });
}

void checkdepedency::Call1() { LogAnalyticsEvent(engine(), "MainMenu_IOS", "MainMenuPanel_IOS", "Start_IOS"); }

void checkdepedency::Call2() { LogAnalyticsEvent(engine(), "MainMenu", "MainMenuPanel", "Start"); }

}  // namespace game
