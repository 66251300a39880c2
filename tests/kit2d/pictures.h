// For tests that draw: the board's fonts, and bitmaps written and compared as PNG files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit2d/bitmap.h"
#include "kit2d/typeface.h"

namespace ovani::test {

/// The three fonts of the board's ROM. While they live, each lends its glyphs to the others.
struct BoardFonts {
    BoardFonts();

    std::unique_ptr<kit2d::Typeface> regular;
    std::unique_ptr<kit2d::Typeface> bold;
    std::unique_ptr<kit2d::Typeface> cjk;
};

void WritePng(const kit2d::Bitmap& bitmap, const std::string& path);
/// Empty when the file is no PNG.
kit2d::Bitmap ReadPng(const std::string& path);

struct Tolerance {
    int channel = 8;  // by how much a pixel's channels may differ
    int pixels = 0;   // how many pixels may differ by more
};

testing::AssertionResult LooksLike(const kit2d::Bitmap& actual, const kit2d::Bitmap& expected,
                                   Tolerance tolerance = {});

/// Compares with a PNG of the source tree, such as "tests/kit2d/pictures/sheet.png", and leaves what was drawn under
/// the same path in build/pictures/. With OVANI_UPDATE_PICTURES set in the environment, it first replaces the stored
/// one.
testing::AssertionResult MatchesPicture(const kit2d::Bitmap& actual, const std::string& stored,
                                        Tolerance tolerance = {});

}  // namespace ovani::test
