#include "engine/platform/heap_reuse.h"

#include <cstdlib>  // defines __GLIBC__ with the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace md {

void keepFreedHeapForReuse() {
#if defined(__GLIBC__)
    // Either setting fixes both: glibc stops moving its own thresholds once one is set, so the
    // large-block one is set to the most it would have moved to by itself.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeHeapBytes));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
#endif
}

}  // namespace md
