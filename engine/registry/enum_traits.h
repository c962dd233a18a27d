#pragma once
// Names of an enumeration's members, so scene files can name them:
//
//   template <> struct md::EnumTraits<ObjectIs> {
//       static constexpr const char* typeName = "ObjectIs";
//       static constexpr std::pair<const char*, ObjectIs> values[] = {
//           {"Helicopter", ObjectIs::Helicopter}, {"Rides", ObjectIs::Rides}};
//   };
#include <string>
#include <utility>
#include <vector>

namespace md {

template <class E>
struct EnumTraits;

// The message for a name that is not known, with the nearest known name when one is close.
std::string unknownNameMessage(const std::string& what, const std::string& given,
                               const std::vector<std::string>& known);
// The known name closest to `given`, or "" when none is close enough to be a likely typo.
std::string nearestName(const std::string& given, const std::vector<std::string>& known);

}  // namespace md
