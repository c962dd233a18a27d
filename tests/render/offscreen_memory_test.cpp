// Level-1 drawn offscreen for a long stretch without reading a picture back: nothing waits for the
// driver but the renderer itself, so work it queues and buffers it re-creates every frame would
// pile up in memory. The memory the process holds must stay flat once the level is under way.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/render/render_harness.h"

namespace md::test {
namespace {

// The process's resident memory in MiB, from the kernel's own count.
double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

TEST(OffscreenMemory, LevelOneDrawnForHundredsOfFramesKeepsItsMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed blocks back for a while (its quarantine) to catch late uses,
    // so resident memory grows with every allocation by design; its leak check covers this run.
    GTEST_SKIP() << "resident memory is not flat under AddressSanitizer's quarantine";
#endif
    RenderHarness h(320, 180, {}, MD_SOURCE_CONTENT);
    MD_REQUIRE_GL(h);
    h.load("Level-1");
    // The first frames load pictures and meshes and grow the buffers to their working size.
    h.test().frames(120);
    const double settled = residentMiB();
    h.test().frames(400);
    const double later = residentMiB();
    // Before frames were waited for, this grew by several MiB every second of play.
    EXPECT_LT(later - settled, 8.0) << "from " << settled << " MiB to " << later << " MiB";
}

}  // namespace
}  // namespace md::test
