#pragma once
// Comparing a drawn frame with a stored picture in tests/fixtures/render/golden/.
//
// Mesa's software rasteriser gives the same picture for the same frame on every run, so the
// stored pictures could be matched exactly on one machine. The tolerance is there for other
// Mesa builds, which may round a blend or place an edge pixel of a triangle or glyph
// differently: a pixel may differ by up to kChannelTolerance in each channel, and up to
// kOddPixelShare of the pixels (edges) may differ by more. A real fault (a missing element, a
// wrong colour, a shifted text, a flipped texture) changes far more than that.
//
// MD_UPDATE_GOLDEN=1 in the environment writes the frames as the new stored pictures instead.
// On a mismatch the frame is written next to the test's temporary files for a look.
#include <string>

#include <gtest/gtest.h>

#include "engine/render/png_file.h"

namespace md::test {

inline constexpr int kChannelTolerance = 6;
inline constexpr double kOddPixelShare = 0.005;

::testing::AssertionResult matchesGolden(const RgbaImage& frame, const std::string& name);

}  // namespace md::test
