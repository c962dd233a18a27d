#pragma once
// The game's analytics call: an event name with one parameter name and string value, or a bare
// event name. Goes to the engine's analytics client; without one, nothing is sent.
#include <string>
#include <string_view>

namespace md {
class Engine;
}

namespace game {

void LogAnalyticsEvent(md::Engine& engine, std::string_view name, std::string_view parameter, std::string_view value);
void LogAnalyticsEvent(md::Engine& engine, std::string_view name);

// "Level" followed by the build index in decimal, the value of the level events.
std::string levelValue(int buildIndex);

}  // namespace game
