/*
 * Draws on small bitmaps and compares the pixels with values worked out by hand or with a second
 * drawing. Filled() and Numbered() supply the pictures, Inked() tells where something was drawn,
 * and LooksLike() compares whole bitmaps. The tests rely on a new bitmap starting with all pixels
 * zero, and on pixels holding premultiplied colour.
 */
#include "kit2d/canvas.h"

#include <gmock/gmock.h>

#include <limits>

#include "kit2d/path.h"
#include "tests/kit2d/pictures.h"

namespace ovani::kit2d {
namespace {

constexpr Color kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// The box around the pixels that were drawn on.
IntRect Inked(const Bitmap& bitmap) {
    // Starts empty and stays so if nothing was drawn; joining the first pixel to it gives just
    // that pixel's square.
    IntRect box;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (bitmap.At(x, y) != 0) box = box.Joined(IntRect::FromSize(x, y, 1, 1));
        }
    }
    return box;
}

// Writes the colour into the rows as it is, without premultiplying, and without checking the area,
// which must lie within 20 by 10. An empty area leaves the bitmap blank.
Bitmap Filled(const IntRect& area, Color color) {
    Bitmap bitmap(20, 10);
    for (int y = area.top; y < area.bottom; ++y)
        std::fill(bitmap.Row(y) + area.left, bitmap.Row(y) + area.right, color);
    return bitmap;
}

// Gives each pixel a value of its own, so that a test can tell which source pixel arrived where.
// Up to 8 by 8 pixels the steps of 3 add 192 at most and stay within the lowest channel.
Bitmap Numbered(int width, int height) {
    Bitmap bitmap(width, height);
    Pixel next = kBlack;
    for (Pixel& pixel : bitmap.Pixels()) pixel = next += 3;
    return bitmap;
}

TEST(Canvas, PlainLinesFillExactlyTheirPixels) {
    // Width 0 still fills one row or column of pixels. Width 3 around y = 1 spans -0.5 to 2.5 and
    // has to fill rows 0 to 2. The ends add nothing beyond the points, so a line from a point to
    // itself draws nothing.
    const struct {
        Point from, to;
        float width;
        IntRect pixels;
    } cases[] = {
        {{0, 9}, {20, 9}, 0, {0, 9, 20, 10}}, {{19, 0}, {19, 10}, 0, {19, 0, 20, 10}},
        {{0, 1}, {20, 1}, 2, {0, 0, 20, 2}},  {{0, 1}, {20, 1}, 3, {0, 0, 20, 3}},
        {{2, 8}, {2, 3}, 5, {0, 3, 5, 8}},    {{4, 4}, {4, 4}, 3, {}},
    };
    for (const auto& [from, to, width, pixels] : cases) {
        Bitmap bitmap(20, 10);
        Canvas(bitmap).DrawLine(from, to, {.color = kRed, .strokeWidth = width});
        EXPECT_TRUE(test::LooksLike(bitmap, Filled(pixels, kRed), {.channel = 0})) << "width " << width;
    }
}

TEST(Canvas, BlendsSourceOver) {
    Bitmap red = Filled({0, 0, 20, 10}, kRed);
    Bitmap bitmap(3, 1);
    Canvas canvas(bitmap);
    canvas.DrawRect({1, 0, 3, 1}, {.color = kBlue});
    canvas.DrawRect({0, 0, 2, 1}, {.color = WithAlpha(kRed, 0x80)});
    canvas.DrawBitmap(red, {2, 0}, {.color = 0x40000000});
    // Pixel 0 is half red, premultiplied. Pixel 1 is the same over blue, which keeps 0xFF - 0x80 =
    // 0x7F. Pixel 2 is the red bitmap at alpha 0x40 over blue: 0x40 red and 0xBF blue.
    EXPECT_THAT(bitmap.Pixels(), testing::ElementsAre(0x80800000, 0xFF80007F, 0xFF4000BF));
}

TEST(Canvas, AnOpaqueBitmapHidesWhatIsUnderItWhateverItsAlphaBytes) {
    Bitmap source = Filled({0, 0, 20, 10}, 0x00102030);
    source.SetOpaque(true);
    // Once at the source's own size and once stretched; both have to ignore the zero alpha.
    for (const Rect destination : {Rect{0, 0, 20, 10}, Rect{0, 0, 33, 15}}) {
        Bitmap bitmap(5, 1);
        bitmap.Erase(kWhite);
        Canvas(bitmap).DrawBitmapRect(source, destination);
        EXPECT_THAT(bitmap.Pixels(), testing::Each(0xFF102030));
    }
}

TEST(Canvas, CopiesThePartOfABitmapThatExistsAndIsInsideTheClip) {
    const Bitmap source = Numbered(8, 8);
    Bitmap bitmap(20, 10);
    Canvas canvas(bitmap);
    canvas.ClipRect({0, 3, 20, 10});
    // The copy is not scaled: source x - 5 and y + 1 give the destination. Of columns 3 to 12 only
    // 3 to 7 exist and land on -2 to 2, of which 0 to 2 are on the bitmap; the clip removes row 2.
    canvas.DrawBitmapRect(source, {3, 1, 13, 5}, {-2, 2, 8, 6});
    EXPECT_EQ(Inked(bitmap), (IntRect{0, 3, 3, 6}));
    EXPECT_EQ(bitmap.At(0, 3), source.At(5, 2));
    EXPECT_EQ(bitmap.At(2, 5), source.At(7, 4));
}

TEST(Canvas, StretchingTakesNothingFromOutsideTheSource) {
    Bitmap source = Filled({0, 0, 20, 10}, kRed);
    Canvas(source).DrawRect({4, 2, 16, 8}, {.color = kBlue});
    // The frame around the blue part is red, so a filter that reads one pixel too far, shrinking
    // or enlarging, tints the edges.
    for (const float side : {1.f, 3.f, 41.f}) {
        Bitmap bitmap(static_cast<int>(side), static_cast<int>(side));
        Canvas(bitmap).DrawBitmapRect(source, {4, 2, 16, 8}, {0, 0, side, side});
        EXPECT_THAT(bitmap.Pixels(), testing::Each(kBlue)) << side;
    }
}

TEST(Canvas, AQuarterTurnIsClockwiseAndSharp) {
    const Bitmap source = Numbered(4, 2);
    Bitmap bitmap(4, 4);
    Canvas canvas(bitmap);
    // Turns (x, y) into (4 - y, x). The source's top left pixel therefore ends at the top right,
    // and exact equality shows that no filter blurred it.
    canvas.Rotate(90, {2, 2});
    canvas.DrawBitmap(source, {0, 0});
    EXPECT_EQ(Inked(bitmap), (IntRect{2, 0, 4, 4}));
    EXPECT_EQ(bitmap.At(3, 0), source.At(0, 0));
    EXPECT_EQ(bitmap.At(2, 3), source.At(3, 1));
}

TEST(Canvas, RestoreUndoesTransformAndClips) {
    Bitmap bitmap(20, 10);
    Canvas canvas(bitmap);
    {
        const SavedCanvas saved(canvas);
        canvas.Scale(2, 2);
        canvas.ClipPath(Path::RoundRectangle({0, 0, 2, 2}, 1, 1));
    }
    canvas.Restore();  // one too many
    // Outside the 4 by 4 pixels of the scaled clip, so the rectangle shows only if the clip is
    // gone, and at this place only if the scale is gone too.
    canvas.DrawRect({5, 5, 9, 7}, {.color = kRed});
    EXPECT_TRUE(test::LooksLike(bitmap, Filled({5, 5, 9, 7}, kRed), {.channel = 0}));
}

// The screen is repainted rectangle by rectangle, so a clip must never change what is drawn inside it.
TEST(Canvas, DrawingInPiecesLeavesNoSeams) {
    const Bitmap source = Numbered(9, 7);
    // Blurs, text and a turned, translucent bitmap cross the borders between the pieces, where a
    // result that depended on the clip would show.
    const auto draw = [&source](Canvas& canvas) {
        canvas.DrawRoundRect({10, 10, 50, 30}, 5, 5, {.color = kRed, .antiAlias = true, .blur = {7, BlurStyle::Outer}});
        canvas.DrawText(u"Seams", {5, 25}, {.color = kWhite, .blur = {2}, .font = {.size = 18}});
        canvas.Rotate(30, {30, 20});
        canvas.DrawBitmapRect(source, {15, 10, 45, 30}, {.color = 0x80000000});
    };
    Bitmap whole(60, 40);
    Canvas wholeCanvas(whole);
    draw(wholeCanvas);

    Bitmap pieces(60, 40);
    // The pieces cover the bitmap without overlapping; an overlap would blend the translucent
    // parts twice. Each gets a new canvas, because draw() leaves its rotation behind and a further
    // clip would only narrow the last one.
    for (const Rect piece : {Rect{0, 0, 9, 40}, Rect{9, 0, 60, 17}, Rect{9, 17, 31, 40}, Rect{31, 17, 60, 40}}) {
        Canvas canvas(pieces);
        canvas.ClipRect(piece);
        draw(canvas);
    }
    EXPECT_TRUE(test::LooksLike(pieces, whole, {.channel = 1}));
}

TEST(Canvas, AGradientWithoutRadiusDrawsNothing) {
    Bitmap bitmap(20, 10);
    Canvas(bitmap).DrawPaint({.gradient = RadialGradient{{5, 5}, 0, kRed, kBlue}});
    EXPECT_TRUE(Inked(bitmap).IsEmpty());
}

// Sizes come from sensors and from divisions; the sanitizers watch what is done with the bad ones.
TEST(Canvas, AbsurdGeometryStaysInsideTheClip) {
    using Limits = std::numeric_limits<float>;
    const Bitmap source = Numbered(3, 3);
    for (const float bad : {0.f, 1e-20f, -1e9f, 1e9f, Limits::max(), Limits::infinity(), Limits::quiet_NaN()}) {
        // Tries each bad value in the shapes alone, then as the scale as well.
        for (const float scale : {1.f, bad}) {
            Bitmap bitmap(20, 10);
            Canvas canvas(bitmap);
            canvas.ClipRect({5, 2, 15, 8});
            canvas.Scale(scale, scale);
            const Paint paint{.strokeWidth = bad, .antiAlias = true, .blur = {bad}, .font = {.size = bad}};
            canvas.DrawRoundRect({-bad, 0, bad, 9}, bad, 2, paint);
            canvas.DrawLine({bad, -bad}, {7, 7}, paint);
            canvas.DrawText(u"Wy", {bad, 7}, paint);
            canvas.DrawBitmap(source, {bad, 3});
            canvas.DrawBitmapRect(source, {-bad, 0, bad, 9});
            canvas.Rotate(bad);
            canvas.ClipRect({0, 0, bad, bad});
            canvas.DrawPaint({.gradient = RadialGradient{{bad, 0}, bad}});
            // Joining with the clip lets an empty drawing pass; the result grows beyond the clip
            // only if a pixel outside was touched.
            EXPECT_EQ(Inked(bitmap).Joined({5, 2, 15, 8}), (IntRect{5, 2, 15, 8})) << bad;
        }
    }
}

TEST(Bitmap, RefusesImpossibleSizesAndCanStillBeDrawnOn) {
    // No pixels, a negative side, and a product of 2 to the power of 32, which is 0 in 32 bits.
    for (const auto& [width, height] : {std::pair{0, 5}, {5, -1}, {0x10000, 0x10000}}) {
        Bitmap bitmap(width, height);
        bitmap.Erase(kRed);
        Canvas(bitmap).DrawPaint({});
        EXPECT_TRUE(bitmap.IsEmpty());
    }
}

}  // namespace
}  // namespace ovani::kit2d
