/*
 * Chooses the data and the content folder by fixed precedence; a given path wins unchanged, and
 * nothing here creates a folder or checks that it exists.
 */
#include "app/data_folder.h"

#include <cstdlib>

namespace app {

std::filesystem::path dataFolder(const std::optional<std::string>& given) {
    if (given) return *given;
    // An empty variable counts as unset, or the result would depend on the working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "missiondrive";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "missiondrive";
    return std::filesystem::current_path() / "missiondrive-data";
}

std::filesystem::path contentFolder(const std::optional<std::string>& given) {
    if (given) return *given;
    return MD_SOURCE_CONTENT;
}

}  // namespace app
