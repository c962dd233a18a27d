#pragma once
// Registers the component classes of our stand-ins for the outside packages.
namespace md {
class Registry;
}

namespace pkg {

void registerPackageClasses(md::Registry& registry);

}  // namespace pkg
