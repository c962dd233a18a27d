#pragma once
// What the analytics client's dependency check reports when it completes.
namespace pkg {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

const char* dependencyStatusName(DependencyStatus status);

// The client's own verbosity, lowest first.
enum class AnalyticsLogLevel { Verbose, Debug, Info, Warning, Error, Assert };

}  // namespace pkg
