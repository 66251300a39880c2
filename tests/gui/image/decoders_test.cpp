/*
 * Runs sample files through the two roads that pictures take, the converters to firmware pixels
 * and the decoders behind the image cache, and compares the results with reference pictures stored
 * as PNG. Bad input is mostly made by patching or cutting a good file, and must give an empty
 * bitmap. The two decoding helpers also check what the decoder reports, so a test that uses them
 * covers more than the pixels.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "gui/image/bmp.h"
#include "gui/image/image_decoders.h"
#include "gui/image/jpeg.h"
#include "kit2d/codec/stream.h"
#include "tests/kit2d/pictures.h"
#include "tests/support/paths.h"

namespace ovani {
namespace {

using kit2d::Bitmap;
using test::LooksLike;

constexpr size_t kSamplePixels = 37 * 21;
constexpr test::Tolerance kExact{.channel = 0};
// Our colour constants differ a little from the other library's.
constexpr test::Tolerance kJpegTolerance{.channel = 5};

constexpr uint8_t kFrame = 0xC0, kHuffmanTables = 0xC4, kScan = 0xDA, kQuantizationTables = 0xDB, kJfif = 0xE0;

std::string SamplePath(const std::string& name) { return test::SourcePath("tests/gui/image/samples/" + name); }
Bytes Sample(const std::string& name) { return test::ReadHostFile(SamplePath(name)); }
Bitmap Reference(const std::string& name) { return test::ReadPng(SamplePath(name + ".png")); }

// The road of the POST screen. Empty when the file is refused.
Bitmap DecodeForPost(ByteSpan file) {
    PixelBlock block;
    // A first byte of 0xFF sends the file to the JPEG decoder, anything else to the BMP one, an
    // empty file included.
    const Status status =
        !file.empty() && file[0] == 0xFF ? DecodeJpegToPixels(file, block) : ConvertBmpToPixels(file, block);
    if (status != Status::Success) {
        EXPECT_EQ(status, Status::Unsupported);
        return {};
    }
    Bitmap bitmap(static_cast<int>(block.Width()), static_cast<int>(block.Height()));
    std::memcpy(bitmap.Row(0), block.Pixels().data(), block.SizeInBytes());
    EXPECT_THAT(block.Pixels(), testing::Each(testing::Field(&efi::BltPixel::reserved, 0)));
    bitmap.SetOpaque(true);
    return bitmap;
}

// The road of the image cache.
Bitmap DecodeForToolkit(ByteSpan file, int sampleSize = 1) {
    kit2d::MemoryStream stream(file);
    const auto decoder = CreateImageDecoder(stream);
    decoder->SetSampleSize(sampleSize);
    Bitmap bitmap;
    const bool decoded = decoder->Decode(stream, bitmap);
    // A failed decode must not leave pixels behind, nor a successful one an empty bitmap.
    EXPECT_EQ(decoded, !bitmap.IsEmpty());
    return bitmap;
}

Bytes Patched(Bytes file, size_t offset, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<ptrdiff_t>(offset));
    return file;
}

Bytes Inserted(Bytes file, size_t offset, const Bytes& bytes) {
    file.insert(file.begin() + static_cast<ptrdiff_t>(offset), bytes.begin(), bytes.end());
    return file;
}

size_t OffsetOf(const Bytes& file, uint8_t marker) {
    const uint8_t wanted[] = {0xFF, marker};
    // The first place where the pair occurs, or the size of the file if it is absent. Tests add to
    // it: + 1 is the marker byte, + 2 the two length bytes, + 4 the content.
    return static_cast<size_t>(std::search(file.begin(), file.end(), wanted, wanted + 2) - file.begin());
}

TEST(Bmp, EveryDepthMatchesAnotherDecoder) {
    for (const char* name : {"depth1.bmp", "depth4.bmp", "depth8.bmp", "depth24.bmp", "depth32.bmp"}) {
        EXPECT_TRUE(LooksLike(DecodeForPost(Sample(name)), Reference(name), kExact)) << name;
        const Bitmap bitmap = DecodeForToolkit(Sample(name));
        EXPECT_THAT(bitmap.Pixels(), testing::ElementsAreArray(Reference(name).Pixels())) << name;
    }
}

TEST(Bmp, FindsThePaletteBehindALongerHeader) {
    constexpr uint8_t kExtra = 68;
    // Offset 54 is the end of the 14 byte file header and the 40 byte info header. The filler
    // would show as wrong colours if the palette were still read from there.
    Bytes file = Inserted(Sample("depth4.bmp"), 54, Bytes(kExtra, 0xEE));
    // Low bytes of the pixel offset and, below, of the header size, which becomes 40 + 68 = 108.
    file[10] += kExtra;
    file[14] += kExtra;
    EXPECT_TRUE(LooksLike(DecodeForPost(file), Reference("depth4.bmp"), kExact));
}

TEST(Bmp, RefusesHostileHeaders) {
    // Offset 10 holds the start of the pixels, 14 the header size, 18 the width, 22 the height, 28
    // the depth and 30 the compression, low byte first. 32768 x 32768 at 4 bytes a pixel is
    // exactly 2^32, which is 0 in 32 bits; the case after it does the same to 64 bits with 2^31 *
    // 2^31 * 4 = 2^64. The sample has 21 rows, so 22 is one too many.
    const struct {
        const char* what;
        size_t offset;
        Bytes bytes;
    } cases[] = {
        {"signature", 1, {'A'}},
        {"pixels past the end", 10, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"pixels inside the header", 10, {20, 0, 0, 0}},
        {"short header", 14, {12}},
        {"endless header", 14, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"no width", 18, {0}},
        {"no height", 22, {0}},
        {"more rows than the file has", 22, {22}},
        {"32768 x 32768", 18, {0, 0x80, 0, 0, 0, 0x80, 0, 0}},
        {"size wraps", 18, {0, 0, 0, 0x80, 0, 0, 0, 0x80}},
        {"16 bits", 28, {16}},
        {"compressed", 30, {1}},
    };
    for (const auto& [what, offset, bytes] : cases) {
        EXPECT_TRUE(DecodeForPost(Patched(Sample("depth32.bmp"), offset, bytes)).IsEmpty()) << what;
    }
}

TEST(Jpeg, BaselineFilesMatchAnotherDecoder) {
    for (const char* name : {"444.jpg", "420.jpg", "422.jpg", "440.jpg", "optimized.jpg", "restarts.jpg"}) {
        EXPECT_TRUE(LooksLike(DecodeForPost(Sample(name)), Reference(name), kJpegTolerance)) << name;
    }
}

TEST(Jpeg, TakesTablesFromCombinedSegments) {
    Bytes file = Sample("420.jpg");
    for (const uint8_t marker : {kQuantizationTables, kHuffmanTables}) {
        const size_t first = OffsetOf(file, marker);
        const auto length = [&file](size_t at) { return static_cast<size_t>(file[at + 2] << 8 | file[at + 3]); };
        // A segment's length counts its own two bytes but not the marker, so the next one starts
        // at first + 2 + length. first stays where it is, because after a join the following
        // segment moves up.
        for (size_t next; next = first + 2 + length(first), file[next + 1] == marker;) {
            // Two segments of length 67 make 67 + 67 - 2 = 132, as one of the two length fields
            // goes.
            const size_t joined = length(first) + length(next) - 2;
            file.erase(file.begin() + static_cast<ptrdiff_t>(next), file.begin() + static_cast<ptrdiff_t>(next + 4));
            file = Patched(file, first + 2, {static_cast<uint8_t>(joined >> 8), static_cast<uint8_t>(joined)});
        }
    }
    // Four joins of 4 bytes each; without this check the test would also pass if nothing had been
    // joined.
    ASSERT_EQ(file.size(), Sample("420.jpg").size() - 4 * 4);
    EXPECT_TRUE(LooksLike(DecodeForPost(file), Reference("420.jpg"), kJpegTolerance));
}

TEST(Jpeg, RefusesWhatItCannotDecodeProperly) {
    for (const char* name : {"progressive.jpg", "arithmetic.jpg", "grayscale.jpg", "rgb.jpg", "411.jpg"}) {
        EXPECT_TRUE(DecodeForPost(Sample(name)).IsEmpty()) << name;
    }
}

TEST(Jpeg, RefusesHostileSegments) {
    const Bytes good = Sample("restarts.jpg");
    // Offsets count from the 0xFF of the marker. In the frame, 4 is the sample depth, 5 the
    // height, 7 the width and 12 the table of the first component. A marker turned into 0xFE makes
    // its segment a comment, so the content goes missing. The invalid code sits where the scan's
    // data starts: 0xFF, 0 stands for a data byte of 0xFF, which gives 24 one bits, and no Huffman
    // code is all ones. Restart markers count up from 0xD0, so 0xD5 cannot come second.
    const struct {
        const char* what;
        uint8_t marker;
        size_t offset;
        Bytes bytes;
    } cases[] = {
        {"segment of no length", kJfif, 2, {0, 0}},
        {"segment past the end", kJfif, 2, {0xFF, 0xFF}},
        {"12 bits", kFrame, 4, {12}},
        {"no height", kFrame, 5, {0, 0}},
        {"a picture far larger than its data", kFrame, 5, {0x70, 0, 0x70, 0}},
        {"no such quantisation table", kFrame, 12, {9}},
        {"no frame", kFrame, 1, {0xFE}},
        {"a quantisation table missing", kQuantizationTables, 1, {0xFE}},
        {"a Huffman table missing", kHuffmanTables, 1, {0xFE}},
        {"more symbols than the segment has", kHuffmanTables, 20, {0xFF}},
        {"no such Huffman table", kScan, 6, {0x70}},
        {"invalid code", kScan, 14, {0xFF, 0, 0xFF, 0, 0xFF, 0}},
        {"restart out of turn", 0xD1, 1, {0xD5}},
    };
    for (const auto& [what, marker, offset, bytes] : cases) {
        EXPECT_TRUE(DecodeForPost(Patched(good, OffsetOf(good, marker) + offset, bytes)).IsEmpty()) << what;
    }
}

TEST(Jpeg, TheToolkitWantsJfifWithoutRestarts) {
    const Bytes good = Sample("420.jpg");
    const Bytes withoutJfif = Patched(good, OffsetOf(good, kJfif) + 1, {0xE1});
    EXPECT_FALSE(DecodeForPost(withoutJfif).IsEmpty());
    EXPECT_TRUE(DecodeForToolkit(withoutJfif).IsEmpty());
    EXPECT_TRUE(DecodeForToolkit(Sample("restarts.jpg")).IsEmpty());

    // A comment right behind the start marker, of length 6: two for the length and four that look
    // like a table and the end of the picture. A decoder that searches for marker bytes without
    // stepping over segments would fall for them.
    const Bytes markersInAComment = Inserted(good, 2, {0xFF, 0xFE, 0, 6, 0xFF, kHuffmanTables, 0xFF, 0xD9});
    const Bitmap bitmap = DecodeForToolkit(markersInAComment);
    EXPECT_TRUE(LooksLike(bitmap, Reference("420.jpg"), kJpegTolerance));
    EXPECT_THAT(bitmap.Pixels(), testing::Each(testing::ResultOf(kit2d::AlphaOf, 255)));
}

TEST(Png, EveryLayoutGivesPremultipliedPixels) {
    const Bitmap original = DecodeForPost(Sample("depth24.bmp"));
    EXPECT_TRUE(LooksLike(DecodeForToolkit(Sample("interlaced.png")), original, kExact));
    EXPECT_TRUE(LooksLike(DecodeForToolkit(Sample("deep.png")), original, kExact));
    EXPECT_TRUE(LooksLike(DecodeForToolkit(Sample("palette.png")), DecodeForPost(Sample("depth8.bmp")), kExact));
    EXPECT_TRUE(DecodeForToolkit(Sample("palette.png")).IsOpaque());

    const Bitmap translucent = DecodeForToolkit(Sample("translucent.png"));
    EXPECT_FALSE(translucent.IsOpaque());
    // Premultiplied: a blue of 105 at alpha 128 was 105 * 255 / 128, about 209, before.
    EXPECT_EQ(translucent.At(0, 0), kit2d::Argb(128, 20, 20, 105));
}

TEST(Decoders, RefuseEveryTruncation) {
    // The last bytes of a JPEG or PNG file only say that it ends.
    const std::pair<const char*, size_t> samples[] = {
        {"depth1.bmp", 0}, {"depth8.bmp", 0}, {"optimized.jpg", 2}, {"translucent.png", 12}};
    for (const auto& [name, trailer] : samples) {
        const Bytes file = Sample(name);
        for (size_t size = 0; size < file.size() - trailer; ++size) {
            ASSERT_TRUE(DecodeForToolkit(ToBytes(ByteSpan(file).first(size))).IsEmpty()) << name << " cut to " << size;
        }
    }
}

TEST(Decoders, AskForALargerBufferAndThenFillIt) {
    for (const auto& [name, decode] :
         {std::pair{"depth24.bmp", &ConvertBmpToPixels}, {"420.jpg", &DecodeJpegToPixels}}) {
        std::vector<efi::BltPixel> buffer(kSamplePixels);
        // One pixel short: the call must report the 777 * 4 = 3108 bytes it needs and leave the
        // buffer as it was.
        PixelBlock tooSmall({buffer.data(), kSamplePixels - 1});
        EXPECT_EQ(decode(Sample(name), tooSmall), Status::BufferTooSmall);
        EXPECT_EQ(tooSmall.SizeInBytes(), kSamplePixels * 4);
        EXPECT_EQ(buffer.front().blue, 0);

        PixelBlock exact(buffer);
        EXPECT_EQ(decode(Sample(name), exact), Status::Success);
        EXPECT_NEAR(buffer.back().blue, kit2d::BlueOf(Reference(name).Pixels().back()), kJpegTolerance.channel) << name;
    }
}

TEST(Decoders, SampleSizeShrinksThePicture) {
    const Bitmap full = DecodeForToolkit(Sample("420.jpg"));
    const Bitmap half = DecodeForToolkit(Sample("420.jpg"), 2);
    ASSERT_EQ(half.Bounds(), (kit2d::IntRect{0, 0, 18, 10}));
    // Sides round down, 37 / 2 = 18 and 21 / 2 = 10. The sample is the second pixel of its pair: 2
    // * 17 + 1 = 35 and 2 * 9 + 1 = 19.
    EXPECT_EQ(half.At(17, 9), full.At(35, 19));
    // A side does not shrink below one pixel.
    EXPECT_EQ(DecodeForToolkit(Sample("420.jpg"), 1000).Bounds(), (kit2d::IntRect{0, 0, 1, 1}));
}

TEST(Decoders, TheFactoryGoesByTheFirstBytesAndRewinds) {
    const std::pair<Bytes, kit2d::ImageFormat> cases[] = {{Sample("progressive.jpg"), kit2d::ImageFormat::Jpeg},
                                                          {Sample("palette.png"), kit2d::ImageFormat::Png},
                                                          {Sample("depth1.bmp"), kit2d::ImageFormat::Bmp},
                                                          {{0xFF, 0xD8}, kit2d::ImageFormat::Bmp}};
    // The start marker of a JPEG alone is too little to go by, so BMP is the fallback. The full
    // read afterwards shows that looking at the first bytes left the stream at its start.
    for (const auto& [file, format] : cases) {
        kit2d::MemoryStream stream(file);
        EXPECT_EQ(CreateImageDecoder(stream)->GetFormat(), format);
        Bytes read(file.size());
        EXPECT_EQ(stream.Read(read), file.size());
    }
}

}  // namespace
}  // namespace ovani
