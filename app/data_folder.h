#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// --data-dir, else $XDG_DATA_HOME/missiondrive, else ~/.local/share/missiondrive.
std::filesystem::path dataFolder(const std::optional<std::string>& given);
std::filesystem::path contentFolder(const std::optional<std::string>& given);

}  // namespace app
