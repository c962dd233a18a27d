// Input timelines (--input FILE): any text parses to events or to one error naming the line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::Timeline t = app::parseTimeline(std::string(reinterpret_cast<const char*>(data), size), "fuzzed.txt");
    if (!t.error.empty() && t.error.rfind("fuzzed.txt:", 0) != 0) __builtin_trap();  // an error names its place
    return 0;
}
