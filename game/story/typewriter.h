#pragma once
// What the story presenters share: their text is typed one UTF-16 unit at a time (so a line of
// n units always takes n waits, whatever its script), and they switch scene-set object lists.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"

namespace md {
class GameObject;
}

namespace game {

// The pieces to append, one per UTF-16 unit of `utf8`, together giving `utf8` back. The text
// element holds UTF-8, which cannot show half of a surrogate pair: the first unit of a pair adds
// nothing and the second adds the whole character. A byte that is not valid UTF-8 counts as one
// unit and is kept as it is.
std::vector<std::string> utf16Units(std::string_view utf8);

// Activates or deactivates every entry in array order, passing over empty ones.
void setAllActive(const std::vector<md::Handle<md::GameObject>>& objects, bool active);

// The seconds between two typed characters, unless a presenter sets its own.
inline constexpr float kTypingDelay = 0.05f;

}  // namespace game
