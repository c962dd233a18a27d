#pragma once
// Steps on objects a scene references, for the paths a key or a button reaches at any moment: a
// reference the scene left empty, or whose object is gone, skips the step instead of crashing.
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace game {

inline void setShown(const md::Handle<md::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

inline void setText(const md::Handle<md::Text>& t, std::string s) {
    if (t) t->text = std::move(s);
}

}  // namespace game
