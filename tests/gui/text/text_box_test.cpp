/*
 * Checks how text is broken into lines, aligned, measured, coloured and drawn. AddText builds a
 * box on the desktop, and LinesOf reads its lines back as strings. Expected widths come from
 * measuring text with the real font rather than from fixed numbers. The last test compares a sheet
 * of nine boxes with a stored picture.
 */
#include "gui/text/text_box.h"

#include "gui/text/tooltip_box.h"
#include "include/font_files.h"
#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

using Lines = std::vector<std::u16string>;

class Text : public GuiTest {
protected:
    // Measures with the default font at size 18, so it fits only boxes whose style leaves both
    // alone.
    static int WidthOf(std::u16string_view text) { return MeasureTextWidth(text, GetFontTable().GetFont({}, 18)); }

    static CTextBox* AddText(std::u16string_view text, const IntRect& place, const TextStyle& style = {}) {
        auto* box = CreateWidget<CTextBox>(Desktop(), style);
        box->GetView()->SetPosition(place.left, place.top);
        box->GetView()->SetSize(place.Width(), place.Height());
        box->GetView()->SetForegroundColor(kit2d::kWhite);
        box->SetText(std::u16string(text));  // a temporary, which the box must not rely on
        return box;
    }

    static Lines LinesOf(const CTextBox* box) {
        Lines lines;
        // Kept in a variable, since a loop over the lines of a temporary layout could outlive it.
        const TextLayout layout = box->GetLayout();
        for (const auto& line : layout.Lines()) lines.push_back(box->GetDisplayText().substr(line.start, line.length));
        return lines;
    }
};

TEST_F(Text, BreaksLines) {
    // Spaces at a break stay on the line they end and may hang over its edge, as "AB   " does. A
    // word wider than the box is split. Even at a width of 2 each line takes one character, and
    // the two halves of a surrogate pair stay together. Without multiLine only the first line
    // remains, a tab is shown as a space, and a width of 0 gives no lines.
    const struct {
        const char16_t* text;
        int width;
        TextStyle style;
        Lines lines;
    } cases[] = {
        {u"AB CD", WidthOf(u"AB C"), {}, {u"AB ", u"CD"}},
        {u"AB CD", WidthOf(u"AB C"), {.wordBreak = false}, {u"AB C", u"D"}},
        {u"AB CD", WidthOf(u"AB C"), {.multiLine = false}, {u"AB "}},
        {u"AB CD", WidthOf(u"AB CD"), {}, {u"AB CD"}},
        {u"AB   CD", WidthOf(u"CD"), {}, {u"AB   ", u"CD"}},
        {u"HHHHH", WidthOf(u"HHH"), {}, {u"HHH", u"HH"}},
        {u"W\U0001F600", 2, {}, {u"W", u"\U0001F600"}},
        {u"one\n\ntwo\tthree", 500, {}, {u"one\n", u"\n", u"two three"}},
        {u"nothing", 0, {}, {}},
        // Between ideographs and kana a line may break, though not before a closing mark; Hangul words keep together.
        {u"設定を USB に保存します", WidthOf(u"設定を USB に保存"), {}, {u"設定を USB に保存", u"します"}},
        {u"保存しました。", WidthOf(u"保存しました"), {}, {u"保存しまし", u"た。"}},
        {u"Do 設定", WidthOf(u"Do 設"), {}, {u"Do 設", u"定"}},
        {u"설정을 저장", WidthOf(u"설정을 저"), {}, {u"설정을 ", u"저장"}},
    };
    for (const auto& [text, width, style, lines] : cases)
        EXPECT_EQ(LinesOf(AddText(text, {0, 0, width, 200}, style)), lines);
}

TEST_F(Text, KeepsEveryLineThatFitsUpToFifty) {
    for (const Alignment alignment : {Alignment::Start, Alignment::Center, Alignment::End}) {
        EXPECT_EQ(LinesOf(AddText(u"a\nb\nc", {0, 0, 100, 300}, {.verticalAlignment = alignment})).size(), 3U);
    }
    // A line is 22 high, so 44 holds two and the third is dropped.
    EXPECT_EQ(LinesOf(AddText(u"a\nb\nc", {0, 0, 100, 44}, {.verticalAlignment = Alignment::Start})).size(), 2U);
    // A height of 3000 would hold all 80 lines, so it is the limit of fifty that cuts them.
    EXPECT_EQ(LinesOf(AddText(std::u16string(80, u'\n'), {0, 0, 100, 3000})).size(), 50U);
}

TEST_F(Text, AlignsWithinItsView) {
    const int width = WidthOf(u"Hello");
    // The margin of 5 shifts only the text at the start. For the height, 44 - 22 leaves 22 pixels:
    // none above at the start, 11 in the centre, all 22 at the end.
    const std::pair<Alignment, IntRect> cases[] = {
        {Alignment::Start, IntRect::FromSize(5, 0, width, 22)},
        {Alignment::Center, IntRect::FromSize(100 - width / 2, 11, width, 22)},
        {Alignment::End, IntRect::FromSize(200 - width, 22, width, 22)},
    };
    for (const auto& [alignment, bounds] : cases) {
        const TextStyle style{.horizontalAlignment = alignment, .verticalAlignment = alignment, .horizontalMargin = 5};
        EXPECT_EQ(AddText(u"Hello", {0, 0, 200, 44}, style)->GetLayout().Bounds(), bounds);
    }
}

TEST_F(Text, SizesItsViewToTheText) {
    // After two margins of 5 there are 10 pixels to spare, too few for a second Hello, so the text
    // below wraps into two lines.
    CTextBox* box = AddText(u"", {0, 0, WidthOf(u"Hello") + 20, 0}, {.horizontalMargin = 5, .verticalMargin = 1});
    CView* view = box->GetView();
    view->SetAutoHeight(true);
    box->SetText(u"Hello Hello");
    EXPECT_EQ(view->GetHeight(), 2 * 22 + 2 + 4);

    view->SetAutoSize(true);
    view->SetGlow(true);
    // The colour sequence takes no room: the width is that of Hello alone.
    box->SetText(u"\x1B[0;32;40mHello");
    EXPECT_EQ(view->GetBounds(), (IntRect{0, 0, WidthOf(u"Hello") + 10 + 8, 22 + 2 + 4 + 8}));
}

TEST(ColoredText, TakesSequencesOut) {
    // A sequence may hold a real escape character or have it spelled out as \x1b. An unknown
    // colour such as 99 gives black, and a reset straight after a colour leaves no entry.
    const struct {
        const char16_t* source;
        const char16_t* display;
        std::optional<Color> color;
    } cases[] = {
        {u"a\x1B[0;32;40mb", u"ab", 0xFF178918},
        {u"a\\x1b[;33;mb", u"ab", 0xFFFFF100},
        {u"a\x1B[0;99;40mb", u"ab", 0xFF000000},
        {u"a\x1B[0;31;4;5mb", u"ab", 0xFFFF0037},
        {u"a\x1B[1;32m\x1B[mb", u"ab", std::nullopt},
        // No 'm' within eight characters: shown as it stands, but the colour holds.
        {u"a\x1B[0;32;4", u"a\x1B[0;32;4", 0xFF178918},
        {u"a\x1B[0;31;40;1;2mb", u"a\x1B[0;31;40;1;2mb", 0xFFFF0037},
        {u"a\x1B[0;3", u"a\x1B[0;3", std::nullopt},
    };
    for (const auto& [source, display, color] : cases) {
        const ColoredText text = ColoredText::Parse(source);
        EXPECT_EQ(text.display, display);
        // Stops the test on a wrong count, so that colors[0] is read only when it exists.
        ASSERT_EQ(text.colors.size(), color ? 1U : 0U);
        if (!color) continue;
        // Positions count in the displayed text: the colour starts after the "a".
        EXPECT_EQ(text.colors[0].position, 1U);
        EXPECT_EQ(text.colors[0].color, *color);
    }
}

TEST_F(Text, ATooltipWrapsAtItsWidthInsideAFrame) {
    CTooltipBox* tooltip = GetGuiRoot().GetTooltip();
    tooltip->SetText(u"Search");
    EXPECT_EQ(tooltip->GetView()->GetBounds(), (IntRect{0, 0, 306, 26}));

    // The width holds and the text wraps within it; the height of 25 is replaced by what the lines
    // need.
    tooltip->GetView()->SetSize(115, 25);
    tooltip->SetText(u"Select your preferred language");
    EXPECT_EQ(tooltip->GetView()->GetBounds(), (IntRect{0, 0, 115, 42}));

    firmware.graphics.SetModes({{1280, 1024}});
    // Opens the root again in the new screen mode, where the tooltip's text has size 16. The
    // tooltip is fetched afresh, not through the pointer from before.
    ASSERT_EQ(GetGuiRoot().Open(&firmware.graphics.protocol), Status::Success);
    EXPECT_EQ(OwnerAs<CTextBox>(GetGuiRoot().GetTooltip()->GetView()->GetFirstChild())->GetStyle().fontSize, 16);
}

TEST_F(Text, LooksAsItShould) {
    HideCursor();
    AddBox(Desktop(), {0, 0, 640, 260}, 0xFF405060);
    // Three cells to a row, 210 apart, with rows 80 apart: index 5 lies at (430, 90).
    const auto cell = [](int index) { return IntRect::FromSize(10 + index % 3 * 210, 10 + index / 3 * 80, 200, 72); };
    const auto add = [&](int index, std::u16string_view text, const TextStyle& style = {}) {
        CTextBox* box = AddText(text, cell(index), style);
        box->GetView()->SetBackgroundColor(0xFF303840);
        return box;
    };
    constexpr auto kWrapped = u"Memory timing \x1B[;33;mapplies after a restart \x1B[;34;mof the system";
    add(0, kWrapped, {.verticalAlignment = Alignment::Start});
    add(1, kWrapped, {.horizontalAlignment = Alignment::Center});
    add(2, kWrapped, {.horizontalAlignment = Alignment::End, .verticalAlignment = Alignment::End});
    add(3, u"Glowing", {.fontSize = 28, .font = kBoldFontFile, .glowSize = 6})->GetView()->SetGlow(true);
    add(4, u"Blurred", {.fontSize = 28, .blurRadius = 2});
    add(5, u"Настройки, Größe");
    // Between the "o" and the "r" of "word".
    add(6, u"Caret in a word")->SetCaret(13);
    // The text has 14 characters with its break, so this caret stands after the break, on a line
    // with no text.
    add(7, u"After a break\n", {.verticalAlignment = Alignment::Start})->SetCaret(14);
    // Even an empty text has a place for the caret.
    add(8, u"", {.horizontalMargin = 4})->SetCaret(0);
    EXPECT_TRUE(MatchesPicture(Picture({0, 0, 640, 260}), "tests/gui/pictures/text.png"));
}

}  // namespace
}  // namespace ovani::test
