#pragma once
// Registers the component classes of our stand-ins for the outside packages, and installs the
// package services an engine runs with (the analytics client).
#include <filesystem>
#include <optional>

#include "packages/analytics/dependency_status.h"

namespace md {
class Registry;
class Engine;
}  // namespace md

namespace pkg {

struct PackageSetup {
    std::filesystem::path dataFolder;  // empty: nothing is written to disk
    bool deterministic = false;        // headless and offscreen runs: worker results land at fixed moments
    std::optional<DependencyStatus> analyticsStatus;  // tests: what the dependency check reports
};

void registerPackageClasses(md::Registry& registry);
void installPackageSubsystems(md::Engine& engine, const PackageSetup& setup);

}  // namespace pkg
