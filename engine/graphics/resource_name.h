#pragma once
// Names that content uses to point at files of its own (meshes, pictures, shaders). A name is
// turned into a path under one content folder, so it may hold only plain characters: letters,
// digits, space, '_', '-', '(', ')' and '.', folders separated by '/', and no part may start with
// '.' (so neither ".." nor hidden files can be reached).
#include <string_view>

namespace md {

bool isResourceName(std::string_view name);

}  // namespace md
