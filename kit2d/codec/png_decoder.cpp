/*
 * Decodes a PNG held in memory to premultiplied pixels. OnDecode owns the libpng structures and
 * the reader, while ReadColors makes the calls that may fail, so that a longjmp lands there and
 * the structures are still destroyed afterwards. The colours arrive unmultiplied and are
 * premultiplied in place once the last row is in.
 */
#include "kit2d/codec/png_decoder.h"

#include <png.h>

namespace ovani::kit2d {
namespace {

void ReadFromFile(png_structp png, png_bytep buffer, size_t size) {
    ByteReader& file = *static_cast<ByteReader*>(png_get_io_ptr(png));
    // png_error does not return, so a short read ends the decoding here.
    if (CopyBytes({buffer, size}, file.Bytes(size)) != size) png_error(png, "truncated");
}

[[noreturn]] void Abandon(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// Returns the number of interlace passes.
int ConvertToBgra(png_structp png, png_infop info) {
    // Whatever the file's format, rows come out as four bytes per pixel in the order blue, green,
    // red, alpha. The row size that libpng reports takes these settings into account only after
    // png_read_update_info.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_add_alpha(png, kOpaque, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

void PremultiplyInPlace(Bitmap& bitmap) {
    bool opaque = true;
    for (Pixel& pixel : bitmap.Pixels()) {
        // Multiplying by full alpha changes nothing, so these pixels are skipped. A single other
        // pixel makes the whole bitmap count as not opaque.
        if (AlphaOf(pixel) == kOpaque) continue;
        pixel = Premultiply(pixel);
        opaque = false;
    }
    bitmap.SetOpaque(opaque);
}

}  // namespace

bool PngDecoder::OnDecode(ByteSpan file, Bitmap& bitmap) {
    ByteReader reader(file);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Abandon, IgnoreWarning);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &reader, ReadFromFile);
    // If libpng could not create its structures, info is null and ReadColors, which needs both, is
    // not entered.
    const bool decoded = info != nullptr && ReadColors(png, info, bitmap);
    png_destroy_read_struct(&png, &info, nullptr);
    if (decoded) PremultiplyInPlace(bitmap);
    return decoded;
}

// libpng leaves this function by longjmp, so nothing in it may have a destructor.
bool PngDecoder::ReadColors(png_structp png, png_infop info, Bitmap& bitmap) {
    // Must come before the calls below that can fail: Abandon jumps back to here, and setjmp then
    // returns 1.
    if (setjmp(png_jmpbuf(png)) != 0) return false;

    constexpr int kAllOptionalChunks = -1;  // but for transparency
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, kAllOptionalChunks);
    png_read_info(png, info);
    if (!AllocatePixels(bitmap, png_get_image_width(png, info), png_get_image_height(png, info))) return false;

    const int passes = ConvertToBgra(png, info);
    // libpng writes this many bytes per row, so a mismatch would overrun or underfill the bitmap's
    // rows.
    if (png_get_rowbytes(png, info) != bitmap.RowBytes()) return false;
    // An interlaced picture takes several passes over the same rows, each filling in more pixels,
    // so the rows must keep their contents between passes.
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < bitmap.Height(); ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(bitmap.Row(y)), nullptr);
    }
    return true;
}

}  // namespace ovani::kit2d
