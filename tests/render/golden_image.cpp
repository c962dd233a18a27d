/*
 * Checks a drawn frame against a stored picture, or stores the frame as the new picture when the
 * environment asks for it. matchesGolden finds the file by its name, makes sure both pictures have
 * the same size, then lets compare count the pixels beyond the channel tolerance. The check passes
 * while that count stays within the allowed share; the largest difference only goes into the
 * failure message.
 */
#include "tests/render/golden_image.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/render/render_harness.h"

namespace md::test {
namespace {

std::filesystem::path goldenFile(const std::string& name) { return renderFixtures() / "golden" / (name + ".png"); }

struct Difference {
    long oddPixels = 0;  // beyond the channel tolerance
    int largest = 0;
};

// Walks both pictures by the length of a, so b must hold at least as many pixels; matchesGolden
// compares the sizes first.
Difference compare(const RgbaImage& a, const RgbaImage& b) {
    Difference d;
    for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
        int worst = 0;
        // Colour only: frames are opaque pictures of the screen.
        for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
        d.largest = std::max(d.largest, worst);
        if (worst > kChannelTolerance) ++d.oddPixels;
    }
    return d;
}

}  // namespace

::testing::AssertionResult matchesGolden(const RgbaImage& frame, const std::string& name) {
    const std::filesystem::path file = goldenFile(name);
    const char* update = std::getenv("MD_UPDATE_GOLDEN");
    // Handled before the stored picture is read, so a picture that does not exist yet can be made
    // this way.
    if (update && std::string(update) == "1") {
        RgbaImage opaque = frame;
        for (size_t i = 3; i < opaque.pixels.size(); i += 4) opaque.pixels[i] = 255;
        if (!writePng(file, opaque)) return ::testing::AssertionFailure() << "cannot write " << file;
        return ::testing::AssertionSuccess() << "wrote " << file;
    }
    RgbaImage golden = readPng(file);
    if (golden.width == 0)
        return ::testing::AssertionFailure() << "no stored picture " << file << " (MD_UPDATE_GOLDEN=1 writes it)";
    if (golden.width != frame.width || golden.height != frame.height)
        return ::testing::AssertionFailure() << name << ": drew " << frame.width << "x" << frame.height
                                             << ", the stored picture is " << golden.width << "x" << golden.height;
    Difference d = compare(frame, golden);
    // The cast rounds down: a 320x180 frame has 57600 pixels, of which 288 may be odd, and one
    // more fails.
    const long allowed = static_cast<long>(kOddPixelShare * frame.width * frame.height);
    if (d.oddPixels <= allowed) return ::testing::AssertionSuccess();
    std::filesystem::path actual = std::filesystem::path(::testing::TempDir()) / (name + "-drawn.png");
    writePng(actual, frame);
    return ::testing::AssertionFailure() << name << ": " << d.oddPixels << " pixels differ by more than "
                                         << kChannelTolerance << " (at most " << allowed
                                         << " may; the largest difference is " << d.largest
                                         << "); the frame drawn is in " << actual;
}

}  // namespace md::test
