#pragma once
// The game's version, written into every replay: a replay recorded by another version is refused,
// since other code or content would not drive the same way. Raise it with every release.
namespace app {

inline constexpr const char* kGameVersion = "0.1.0";

}  // namespace app
