// One picture of everything that the 2D kit can draw.
#include "kit2d/canvas.h"
#include "kit2d/path.h"
#include "tests/kit2d/pictures.h"

namespace ovani::kit2d {
namespace {

constexpr Color kNight = 0xFF101820, kSlate = 0xFF2B3A4A, kCyan = 0xFF1CECFE, kAmber = 0xFFF2B700, kRose = 0xFFFF0037;
// The shared paints, boxes and points use the coordinates of one tile, 120 by 80 with its centre
// at kCenter.
constexpr Paint kFill{.color = kCyan, .antiAlias = true};
constexpr Paint kStroke{.color = kAmber, .style = PaintStyle::Stroke, .strokeWidth = 3, .antiAlias = true};
constexpr Rect kBox{15, 15, 105, 65};
constexpr Point kCenter{60, 40};
constexpr Point kZigzag[] = {{10, 70}, {30, 15}, {50, 55}, {75, 25}, {110, 30}};
// The order of the points makes the edges cross, so the middle is enclosed twice. Whether it is
// filled depends on the fill rule, which the picture thereby records for drawing and for clipping.
constexpr Point kStar[] = {{60, 4}, {82, 74}, {24, 30}, {96, 30}, {38, 74}};
// Four rows of five, for red, green, blue and alpha. The first three are the same weighted sum,
// which makes grey; the last keeps alpha. kRose gives 0.3 * 255 + 0.1 * 55 = 82 in all three.
constexpr ColorMatrix kGrey = {.3f, .6f, .1f, 0, 0, .3f, .6f, .1f, 0, 0, .3f, .6f, .1f, 0, 0, 0, 0, 0, 1, 0};

Bitmap Checkers(int width, int height, int square) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The sum of the square's column and row decides: with squares of 10, (10, 0) gives 1
            // and is rose, (10, 10) gives 2 and is white. The white is translucent, so it also
            // shows how bitmaps blend. The square must not be 0.
            bitmap.Row(y)[x] = Premultiply((x / square + y / square) % 2 != 0 ? kRose : 0xC0FFFFFF);
        }
    }
    return bitmap;
}

void DrawBlurred(Canvas& canvas, BlurStyle style) {
    canvas.DrawRoundRect(kBox, 8, 8, {.color = kCyan, .antiAlias = true, .blur = {10, style}});
}

// DrawTiles() places the entries by their position here, six to a row, so inserting one moves
// those after it. The 18 entries fill three rows; a 19th would start at y = 10 + 3 * 110 = 340 and
// run into the languages. The lambdas become plain function pointers and so cannot capture
// anything.
const struct {
    std::u16string_view title;
    void (*draw)(Canvas&);
} kTiles[] = {
    {u"rectangles",
     [](Canvas& canvas) {
         // The edges lie in the middle of pixels, so smoothing has to half cover them.
         canvas.DrawRect({10.5f, 10.5f, 70.5f, 50.5f}, kFill);
         canvas.DrawRect({40, 30, 110, 70}, {.color = WithAlpha(kRose, 0x90)});
         canvas.DrawRect({25, 20, 90, 60}, kStroke);
     }},
    {u"round rectangles",
     [](Canvas& canvas) {
         // Radii of 99 cannot fit into a box of 50 by 50.
         canvas.DrawRoundRect({35, 15, 85, 65}, 99, 99, kFill);
         canvas.DrawRoundRect(kBox.Grown(6), 20, 10, kStroke);
     }},
    {u"lines",
     [](Canvas& canvas) {
         for (const float y : {10.f, 25.f, 40.f}) {
             canvas.DrawLine({10, 10}, {110, y}, {.color = kWhite});
             canvas.DrawLine({10, 70}, {110, y + 30}, {.color = kCyan, .antiAlias = true});
         }
         canvas.DrawLine({20, 25}, {20, 55}, {.color = kAmber, .strokeWidth = 7});
     }},
    {u"polyline", [](Canvas& canvas) { canvas.DrawPolyline(kZigzag, kStroke); }},
    {u"paths",
     [](Canvas& canvas) {
         canvas.DrawPath(Path::Polygon(kStar), kFill);
         canvas.DrawPath(Path().MoveTo({5, 70}).CubicTo({30, -40}, {90, 120}, {115, 10}), kStroke);
     }},
    {u"gradient",
     [](Canvas& canvas) {
         canvas.DrawPaint({.gradient = RadialGradient{kCenter, 55, kAmber, WithAlpha(kRose, 0)}});
     }},
    {u"normal blur", [](Canvas& canvas) { DrawBlurred(canvas, BlurStyle::Normal); }},
    {u"solid blur", [](Canvas& canvas) { DrawBlurred(canvas, BlurStyle::Solid); }},
    {u"outer blur", [](Canvas& canvas) { DrawBlurred(canvas, BlurStyle::Outer); }},
    {u"inner blur", [](Canvas& canvas) { DrawBlurred(canvas, BlurStyle::Inner); }},
    {u"text glow",
     [](Canvas& canvas) {
         // The blurred text goes first; drawn second, it would lie over the sharp letters.
         canvas.DrawText(u"Glow", {22, 52}, {.color = kCyan, .blur = {5}, .font = {.size = 36}});
         canvas.DrawText(u"Glow", {22, 52}, {.color = kWhite, .font = {.size = 36}});
     }},
    {u"scale, rotation",
     [](Canvas& canvas) {
         // The scale applies to the shapes before the rotation does. Doubled, the rectangle is
         // {16, 22, 104, 58}, whose centre is kCenter, so it turns on the spot.
         canvas.Rotate(-20, kCenter);
         canvas.Scale(2, 2);
         canvas.DrawRect({8, 11, 52, 29}, {.color = kAmber, .style = PaintStyle::Stroke, .antiAlias = true});
         canvas.DrawText(u"Turned", {13, 24}, kFill);
     }},
    {u"copy, alpha",
     [](Canvas& canvas) {
         canvas.DrawBitmap(Checkers(50, 60, 10), {5, 10});
         canvas.DrawBitmap(Checkers(50, 60, 10), {65, 10}, {.color = 0x60000000});
     }},
    {u"stretch, shrink",
     [](Canvas& canvas) {
         canvas.DrawBitmapRect(Checkers(8, 8, 2), {2, 2, 8, 8}, {5, 10, 55, 70});
         // Shrinks by 5.4 across and 5.5 down, which makes the squares of 27 about 5 pixels wide.
         canvas.DrawBitmapRect(Checkers(270, 330, 27), {65, 10, 115, 70});
     }},
    {u"turned bitmap",
     [](Canvas& canvas) {
         canvas.Rotate(25, kCenter);
         // 25 + 70 / 2 = 60 and 20 + 40 / 2 = 40, so this too turns about its own centre.
         canvas.DrawBitmap(Checkers(70, 40, 10), {25, 20});
     }},
    {u"colour matrix",
     [](Canvas& canvas) {
         canvas.DrawBitmap(Checkers(90, 50, 10), {15, 15}, {.colorMatrix = kGrey});
     }},
    {u"polygon clip",
     [](Canvas& canvas) {
         canvas.ClipPath(Path::Polygon(kStar));
         canvas.DrawBitmap(Checkers(120, 80, 8), {0, 0});
     }},
    {u"nested clips",
     [](Canvas& canvas) {
         canvas.ClipPath(Path::RoundRectangle(kBox, 25, 25));
         // Turned after the first clip, so only the second one stands on its corner. The paint
         // then fills what both have in common.
         canvas.Rotate(45, kCenter);
         canvas.ClipRect({28, 8, 92, 72});
         canvas.DrawPaint(kFill);
     }},
};

void DrawTiles(Canvas& canvas) {
    constexpr int kColumns = 6;
    int index = 0;
    for (const auto& tile : kTiles) {
        // Undoes the tile's translation and clips at the end of each round; without it the offsets
        // would add up.
        const SavedCanvas saved(canvas);
        // Tile 7 is in column 1 of row 1, at 10 + 130 = 140 and 10 + 110 = 120.
        canvas.Translate(static_cast<float>(10 + index % kColumns * 130),
                         static_cast<float>(10 + index / kColumns * 110));
        // Comes before the clip, which ends at 80 and would hide a title at 96.
        canvas.DrawText(tile.title, {0, 96}, {.color = kWhite, .font = {.size = 14}});
        canvas.ClipRect({0, 0, 120, 80});
        canvas.DrawPaint({.color = kSlate});
        tile.draw(canvas);
        ++index;
    }
}

void DrawLanguages(Canvas& canvas, const test::BoardFonts& fonts) {
    constexpr std::u16string_view kSamples[] = {
        u"English: Save & Exit ←↑→↓", u"Français : paramètres, cœur", u"繁體中文",           u"简体中文", u"日本語",
        u"Deutsch: Lüfter, Größe",    u"Español: ¿configuración?",    u"Русский: настройки", u"한국어"};
    // Nine lines of 28 put the last baseline at 360 + 8 * 28 = 584, within the sheet's 600.
    float baseline = 360;
    for (const std::u16string_view sample : kSamples) {
        canvas.DrawText(sample, {10, baseline}, {.color = kWhite, .font = {fonts.regular.get(), 18}});
        canvas.DrawText(sample, {270, baseline}, {.color = kCyan, .font = {fonts.bold.get(), 22}});
        canvas.DrawText(sample, {600, baseline}, {.color = kAmber, .font = {fonts.regular.get(), 13}});
        baseline += 28;
    }
}

TEST(Sheet, ShowsEveryOperationAndNineLanguages) {
    // Has to live through all the drawing: the tiles name no typeface, and characters missing from
    // one font are borrowed from the others.
    const test::BoardFonts fonts;
    Bitmap sheet(790, 600);
    sheet.Erase(kNight);
    Canvas canvas(sheet);
    DrawTiles(canvas);
    DrawLanguages(canvas, fonts);
    EXPECT_TRUE(test::MatchesPicture(sheet, "tests/kit2d/pictures/sheet.png"));
}

}  // namespace
}  // namespace ovani::kit2d
