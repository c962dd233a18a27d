#pragma once
// Finding objects the way a person names them: by name, or by the end of their path from the
// scene root ("Level_Pause/Btn_Resume"), shown or hidden. Timelines and tests use it; scripts find
// by type or by name through the engine, which sees only active objects.
#include <string_view>
#include <vector>

namespace md {

class Engine;
class GameObject;

// Whether `nameOrPathEnd` names the object at `path`: the whole path, or its end after a '/'.
bool pathEndsWith(std::string_view path, std::string_view nameOrPathEnd);

// Every object so named, top-level objects first and then depth first, leaving out those on their
// way out; inactive ones too when `includeInactive`.
std::vector<GameObject*> findObjectsByPathEnd(const Engine& engine, std::string_view nameOrPathEnd,
                                              bool includeInactive);

}  // namespace md
