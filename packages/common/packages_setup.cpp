#include "packages/common/packages_setup.h"

#include "engine/core/engine.h"
#include "engine/registry/registry.h"
#include "packages/analytics/analytics_client.h"

namespace pkg {

void registerPackageClasses(md::Registry& registry) { (void)registry; }

void installPackageSubsystems(md::Engine& engine, const PackageSetup& setup) {
    md::Log& log = engine.log();
    AnalyticsClient::Options analytics;
    analytics.folder = setup.dataFolder;
    analytics.waitForCheck = setup.deterministic;
    engine.addSubsystem(std::make_unique<AnalyticsClient>(analytics, log, [&log] { return log.now(); }));
}

}  // namespace pkg
