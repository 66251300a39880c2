/*
 * Checks measuring, drawing, glyph borrowing and the glyph cache, mostly by comparing two drawings
 * made by Drawn(). Live typefaces and the cache are shared state: a Font without a typeface finds
 * glyphs only while some BoardFonts exists, so the scope of that object is part of a test.
 */
#include "kit2d/canvas.h"
#include "tests/kit2d/pictures.h"
#include "tests/support/paths.h"

namespace ovani::kit2d {
namespace {

Bitmap Drawn(std::u16string_view text, const Font& font) {
    Bitmap bitmap(160, 24);
    Canvas(bitmap).DrawText(text, {0, 18}, {.font = font});
    return bitmap;
}

TEST(Text, DrawnCharacterByCharacterLooksAsDrawnAtOnce) {
    const test::BoardFonts fonts;
    const Paint paint{.font = {fonts.regular.get(), 17}};
    // Holds pairs that fonts like to kern or join, such as AV and fi; advances must be whole and
    // independent of the neighbours for the sums to agree. Each character is a single UTF-16 unit,
    // so substr(i, 1) never splits one.
    const std::u16string_view text = u"AVA fill 中文 Жук";
    Bitmap bitmap(160, 24);
    int x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        Canvas(bitmap).DrawText(text.substr(i, 1), {static_cast<float>(x), 18}, paint);
        x += paint.font.MeasureText(text.substr(i, 1));
    }
    EXPECT_EQ(x, paint.font.MeasureText(text));
    EXPECT_TRUE(test::LooksLike(bitmap, Drawn(text, paint.font), {.channel = 0}));
}

TEST(Text, BorrowsGlyphsOnlyWhileTheirTypefaceLives) {
    const Font font{.size = 18};
    // U+FFFF is not a character, so this shows what is drawn for a missing glyph.
    const Bitmap missing = Drawn(u"\uFFFF", font);
    EXPECT_TRUE(test::LooksLike(Drawn(u"中", font), missing));
    {
        const test::BoardFonts fonts;
        EXPECT_TRUE(test::LooksLike(Drawn(u"中", font), Drawn(u"中", {fonts.cjk.get(), 18})));
        EXPECT_FALSE(test::LooksLike(Drawn(u"中", font), missing));
        EXPECT_EQ(font.MeasureGlyph(U'文').advance, 18 * kFixedOne);
    }
    // This glyph was measured while the fonts lived, and must not outlast them in a cache.
    EXPECT_TRUE(test::LooksLike(Drawn(u"文", font), missing));
}

TEST(Text, ASurrogatePairIsOneCharacterAndControlsTakeNoRoom) {
    const Font font{.size = 18};
    const int missing = font.MeasureText(u"\uFFFF");
    EXPECT_EQ(font.MeasureText(u"\U0001F600"), missing);
    // Each half of a pair that stands alone counts as one missing character.
    EXPECT_EQ(font.MeasureText(std::u16string{0xD83D, u'a', 0xD83D}), 2 * missing + font.MeasureText(u"a"));
    EXPECT_EQ(font.MeasureText(u"a\r\n"), font.MeasureText(u"a"));
}

TEST(Text, ALineFitsTheHeightThatLayoutsGiveIt) {
    const test::BoardFonts fonts;
    const FontMetrics metrics = Font{fonts.regular.get(), 18}.Metrics();
    EXPECT_NEAR(metrics.ascent, -17, 0.5);
    EXPECT_GT(metrics.descent, 4);
    // The ascent is negative, pointing up from the baseline, so subtracting it adds its height.
    EXPECT_LE(metrics.descent + metrics.leading - metrics.ascent, 18 + 4);
}

TEST(GlyphCache, MeasuringRendersNothingAndPurgingLosesNothing) {
    const Font font{.size = 20};
    font.MeasureText(u"Quick");
    // Other tests may have filled the cache, so sizes are compared with each other until the
    // purge.
    const size_t measured = GlyphCacheBytes();
    const Bitmap first = Drawn(u"Quick", font);
    const size_t drawn = GlyphCacheBytes();
    EXPECT_GT(drawn, measured);
    Drawn(u"Quick", font);
    EXPECT_EQ(GlyphCacheBytes(), drawn);

    PurgeGlyphCache();
    EXPECT_EQ(GlyphCacheBytes(), 0u);
    // Fills the emptied cache with other glyphs first, so that stale entries would show up in the
    // next drawing.
    Drawn(u"Other", {.size = 9});
    EXPECT_TRUE(test::LooksLike(Drawn(u"Quick", font), first, {.channel = 0}));
}

TEST(Typeface, RefusesWhatIsNoFont) {
    Bytes cut = test::ReadHostFile(test::AssetPath("regular.ttf"));
    cut.resize(100);
    EXPECT_EQ(Typeface::Create(cut), nullptr);
    EXPECT_EQ(Typeface::Create({}), nullptr);
}

}  // namespace
}  // namespace ovani::kit2d
