// Runs the C library and each third-party library inside the firmware, on the sections that the test put in this
// driver's own file, and logs the results.
#include <ft2build.h>
#include <lzma.h>
#include <mbedtls/sha256.h>
#include <png.h>
#include <zlib.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <numeric>

#include "platform/base/debug.h"
#include "platform/base/firmware_file.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/libc/image.h"

namespace ovani {
namespace {

enum class Input : uint32_t { Png = 1, CorruptPng, Lzma, Deflate, Font };

Bytes Read(Input input) {
    return ReadOwnFreeformSection(ImageHandle(), {static_cast<uint32_t>(input)}).value_or(Bytes());
}

void DecodePng(const Bytes& file) {
    png_image image{.version = PNG_IMAGE_VERSION};
    if (png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        image.format = PNG_FORMAT_BGRA;
        std::vector<uint32_t> pixels(image.width * image.height);
        if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
            return DebugPrint("png: %dx%d %08X\n", image.width, image.height, pixels.back());
        }
    }
    DebugPrint("png: refused\n");
}

void DecodeLzma(const Bytes& packed) {
    Bytes text(64);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK) return;
    stream.next_in = packed.data();
    stream.avail_in = packed.size();
    stream.next_out = text.data();
    stream.avail_out = text.size();
    if (lzma_code(&stream, LZMA_FINISH) == LZMA_STREAM_END) DebugPrint("lzma: %a\n", AsciiFromBytes(text));
    lzma_end(&stream);
}

void Inflate(Bytes packed) {
    Bytes text(64);
    z_stream stream{.next_in = packed.data(),
                    .avail_in = static_cast<uInt>(packed.size()),
                    .next_out = text.data(),
                    .avail_out = static_cast<uInt>(text.size())};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return;
    if (inflate(&stream, Z_FINISH) == Z_STREAM_END) DebugPrint("deflate: %a\n", AsciiFromBytes(text));
    inflateEnd(&stream);
}

void DrawGlyph(const Bytes& font) {
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Memory_Face(library, font.data(), font.size(), 0, &face) ||
        FT_Set_Pixel_Sizes(face, 0, 32) || FT_Load_Char(face, 'O', FT_LOAD_RENDER)) {
        return;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const uint8_t* middleRow = bitmap.buffer + bitmap.rows / 2 * bitmap.pitch;
    DebugPrint("glyph: %d rows, stroke %d, counter %d\n", bitmap.rows, middleRow[2], middleRow[bitmap.width / 2]);
    FT_Done_FreeType(library);
}

void Hash() {
    uint8_t digest[32];
    mbedtls_sha256_ret(reinterpret_cast<const uint8_t*>("abc"), 3, digest, false);
    DebugPrint("sha256: %08x\n", ByteReader(digest).U32BigEndian());
}

/// Grows a block out of the C heap's arena, and moves its contents both ways.
void GrowBlock() {
    constexpr size_t kSmall = 200;
    auto* block = static_cast<uint8_t*>(std::malloc(kSmall));
    std::iota(block, block + kSmall, 0);
    block = static_cast<uint8_t*>(std::realloc(block, 1 << 20));
    CopyBytes({block + 3, kSmall}, {block, kSmall});
    CopyBytes({block + 1, kSmall}, {block + 3, kSmall});
    DebugPrint("heap: sum %d, alignment %d\n", std::accumulate(block + 1, block + 1 + kSmall, 0),
               reinterpret_cast<uintptr_t>(block) % 16);
    std::free(block);
}

}  // namespace

Status ImageMain() {
    DecodePng(Read(Input::Png));
    DecodePng(Read(Input::CorruptPng));
    DecodeLzma(Read(Input::Lzma));
    Inflate(Read(Input::Deflate));
    DrawGlyph(Read(Input::Font));
    Hash();
    GrowBlock();
    const volatile double one = 1;
    DebugPrint("sine: %d\n", static_cast<int>(std::sin(one) * 1000));
    return Status::Success;
}

}  // namespace ovani
