// Handles: an empty one dereferenced stops the program with the handle's type and the function
// that did it (debug and sanitizer builds; release builds keep the plain pointer's speed).
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

using namespace md;

// Outside an anonymous namespace and not inlined, so that the functions show by name in the
// message (only functions the program exports have a name to show).
namespace handle_test {
struct Lamp : Behaviour {
    int brightness = 3;
};
[[gnu::noinline]] int readBrightness(const Handle<Lamp>& lamp) { return lamp->brightness; }
[[gnu::noinline]] int copyBrightness(const Handle<Lamp>& lamp) { return (*lamp).brightness + 1; }
}  // namespace handle_test
using handle_test::copyBrightness;
using handle_test::Lamp;
using handle_test::readBrightness;

#ifndef NDEBUG
TEST(HandleDeathTest, AnEmptyHandleDereferencedStopsWithItsTypeAndPlace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Handle<Lamp> none;
    EXPECT_DEATH(readBrightness(none), "an empty Handle<.*Lamp> was dereferenced in .*readBrightness");
    EXPECT_DEATH(copyBrightness(none), "an empty Handle<.*Lamp> was dereferenced in .*copyBrightness");
}
#endif
