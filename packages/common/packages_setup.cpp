#include "packages/common/packages_setup.h"

#include "engine/registry/registry.h"

namespace pkg {

void registerPackageClasses(md::Registry& registry) { (void)registry; }

}  // namespace pkg
