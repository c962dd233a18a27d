#include "engine/core/handle.h"

namespace md {

void release(Anchor* a) {
    if (a && --a->refs == 0) delete a;
}

}  // namespace md
