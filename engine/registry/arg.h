#pragma once
// The one fixed argument an operation may take when it is called by name: from a scene event, a
// delayed call or a button.
#include <string>
#include <variant>

#include "engine/core/handle.h"

namespace md {

class GameObject;

enum class ParamKind { None, Bool, Int, Float, String, Object };

using Arg = std::variant<std::monostate, bool, int, float, std::string, Handle<GameObject>>;

const char* paramKindName(ParamKind kind);

}  // namespace md
