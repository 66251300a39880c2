/*
 * Loads the board's fonts and stores, reads and compares bitmaps for the tests that draw.
 * MatchesPicture() ties these together: it writes the drawing with WritePng(), reads the stored
 * picture with ReadPng() and leaves the verdict to LooksLike(). Comparison and writing both go
 * through AsDrawn(), so a bitmap marked opaque counts as it would appear.
 */
#include "tests/kit2d/pictures.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "kit2d/codec/png_decoder.h"
#include "kit2d/codec/stream.h"
#include "tests/support/paths.h"

namespace ovani::test {
namespace {

std::unique_ptr<kit2d::Typeface> LoadFont(const std::string& name) {
    return kit2d::Typeface::Create(ReadHostFile(AssetPath(name)));
}

// The alpha bytes of an opaque bitmap mean nothing and may hold anything: 0x00102030 counts as
// 0xFF102030.
kit2d::Pixel AsDrawn(const kit2d::Bitmap& bitmap, kit2d::Pixel pixel) {
    return bitmap.IsOpaque() ? pixel | kit2d::kBlack : pixel;
}

// The largest difference in a single channel, not a sum: 0xFF80007F and 0xFF7E0080 differ by 2.
int Difference(kit2d::Pixel a, kit2d::Pixel b) {
    int largest = 0;
    for (const auto channel : {kit2d::AlphaOf, kit2d::RedOf, kit2d::GreenOf, kit2d::BlueOf}) {
        largest = std::max(largest, std::abs(channel(a) - channel(b)));
    }
    return largest;
}

}  // namespace

BoardFonts::BoardFonts() : regular(LoadFont("regular.ttf")), bold(LoadFont("bold.ttf")), cjk(LoadFont("cjk.ttf")) {}

void WritePng(const kit2d::Bitmap& bitmap, const std::string& path) {
    std::vector<kit2d::Color> colors;
    // PNG stores colours that are not premultiplied.
    for (const kit2d::Pixel pixel : bitmap.Pixels()) colors.push_back(kit2d::Unpremultiply(AsDrawn(bitmap, pixel)));
    // PNG_FORMAT_BGRA names the order of bytes in memory, which for 32-bit colours with alpha on
    // top is that of a little-endian machine. The fields not named are zero, as libpng requires of
    // its opaque pointer.
    png_image image = {.version = PNG_IMAGE_VERSION,
                       .width = static_cast<png_uint_32>(bitmap.Width()),
                       .height = static_cast<png_uint_32>(bitmap.Height()),
                       .format = PNG_FORMAT_BGRA};
    // Made absolute first, so that a bare file name has a parent too.
    std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
    // A row stride of 0 tells libpng that the rows follow each other without gaps.
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, colors.data(), 0, nullptr)) << image.message;
}

kit2d::Bitmap ReadPng(const std::string& path) {
    const Bytes file = ReadHostFile(path);
    kit2d::MemoryStream stream(file);
    kit2d::Bitmap bitmap;
    // A failure is recorded but does not stop the test; the caller still gets the bitmap.
    EXPECT_TRUE(kit2d::PngDecoder().Decode(stream, bitmap)) << path;
    return bitmap;
}

testing::AssertionResult LooksLike(const kit2d::Bitmap& actual, const kit2d::Bitmap& expected, Tolerance tolerance) {
    // Equal sizes are needed before the loops, which read both bitmaps at the same coordinates.
    if (actual.Bounds() != expected.Bounds()) {
        return testing::AssertionFailure() << "the picture is " << actual.Width() << "x" << actual.Height() << ", not "
                                           << expected.Width() << "x" << expected.Height();
    }
    int differing = 0;
    int largest = 0;
    kit2d::IntRect area;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            const int difference = Difference(AsDrawn(actual, actual.At(x, y)), AsDrawn(expected, expected.At(x, y)));
            // By default a difference of 8 passes and one of 9 counts as a differing pixel, of
            // which none is allowed.
            if (difference <= tolerance.channel) continue;
            ++differing;
            largest = std::max(largest, difference);
            area = area.Joined(kit2d::IntRect::FromSize(x, y, 1, 1));
        }
    }
    if (differing <= tolerance.pixels) return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels differ by up to " << largest << ", from (" << area.left
                                       << ", " << area.top << ") to (" << area.right << ", " << area.bottom << ")";
}

testing::AssertionResult MatchesPicture(const kit2d::Bitmap& actual, const std::string& stored, Tolerance tolerance) {
    const std::string drawn = SourcePath("build/pictures/" + stored);
    // Written before anything can fail, since the messages point to this file.
    WritePng(actual, drawn);
    if (std::getenv("OVANI_UPDATE_PICTURES") != nullptr) WritePng(actual, SourcePath(stored));
    if (!std::filesystem::exists(SourcePath(stored))) {
        return testing::AssertionFailure() << "there is no " << stored << "; see " << drawn;
    }
    return LooksLike(actual, ReadPng(SourcePath(stored)), tolerance) << "; see " << drawn;
}

}  // namespace ovani::test
