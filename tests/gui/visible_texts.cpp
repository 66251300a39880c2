/*
 * Lists the texts that can be seen by walking the view tree in drawing order, and answers searches
 * on that list. Collect() narrows the clip on its way down, drops earlier texts that an opaque
 * view covers, and passes text boxes to AddText(). Nothing is kept between calls: a search walks
 * the screen anew, so its result describes the moment of the call.
 */
#include "tests/gui/visible_texts.h"

#include <algorithm>

#include "gui/core/focus_chain.h"
#include "gui/core/screen.h"
#include "gui/text/text_box.h"
#include "gui/view/compositor.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"

namespace ovani::test {
namespace {

constexpr float kCapitalHeight = 0.7F;  // of the font size

// Needs a layout with at least one line, because it looks at the last one first.
bool IsWhole(const CTextBox& box, const TextLayout& layout, const IntRect& clip) {
    const TextLayout::Line& last = layout.Lines().back();
    // Anything but spaces after the end of the last line was left out by the layout, so the text
    // is not whole.
    if (!Trim(std::u16string_view(box.GetDisplayText()).substr(last.start + last.length)).empty()) return false;
    const int height = static_cast<int>(kCapitalHeight * static_cast<float>(box.GetStyle().fontSize));
    return std::all_of(layout.Lines().begin(), layout.Lines().end(), [&](const TextLayout::Line& line) {
        // Measures from the baseline up to the height of a capital, so a clip that cuts just the
        // descenders or the line spacing does not count. At font size 18 that is 12 pixels.
        const IntRect letters = IntRect::FromSize(line.x, line.baseline - height, line.width, height)
                                    .Translated(box.GetView()->GetAbsX(), box.GetView()->GetAbsY());
        // A line without width has no letters to cut. For the others, an intersection equal to the
        // rectangle means that the clip contains it.
        return letters.IsEmpty() || letters.Intersected(clip) == letters;
    });
}

void AddText(const CTextBox& box, const IntRect& clip, std::vector<VisibleText>& texts) {
    CView* view = box.GetView();
    const TextLayout layout = box.GetLayout();
    const IntRect rect = layout.Bounds().Translated(view->GetAbsX(), view->GetAbsY()).Intersected(clip);
    const std::u16string_view text = Trim(box.GetDisplayText());
    if (rect.IsEmpty() || text.empty() || kit2d::AlphaOf(view->GetForegroundColor()) == 0) return;
    texts.push_back({.text = std::u16string(text),
                     .rect = rect,
                     .color = view->GetForegroundColor(),
                     .whole = IsWhole(box, layout, clip),
                     .focused = view->IsWithin(GetFocusChain().GetFocusedView()),
                     .view = view});
}

void Collect(CView& view, IntRect clip, std::vector<VisibleText>& texts) {
    // Returning here leaves out the children too.
    if (!view.GetVisible() || !view.IntersectsScreen() || view.GetEffectiveAlpha() == 0) return;
    const IntRect shown = view.GetBounds().Intersected(clip);
    // The pixel at a text's centre decides: a text at {10, 10, 50, 30} goes once (30, 20) is
    // covered, and stays if just an end is.
    const auto liesBehind = [&shown](const VisibleText& text) {
        return shown.Overlaps(IntRect::FromSize(text.CenterX(), text.CenterY(), 1, 1));
    };
    // Must come before AddText() below, or an opaque text box would erase its own text. What is in
    // the list by now was drawn earlier, so it lies underneath.
    if (std::any_of(texts.begin(), texts.end(), liesBehind) && view.GetEffectiveAlpha() == kit2d::kOpaque &&
        Compositor::IsOpaque(view)) {
        std::erase_if(texts, liesBehind);
    }
    if (const auto* box = OwnerAs<CTextBox>(&view); box && !shown.IsEmpty()) AddText(*box, shown, texts);
    // A view that does not clip lets its children reach outside it, so they get the wider clip and
    // are visited even when shown is empty.
    for (CView* child : view.Children()) Collect(*child, view.GetClipChildren() ? shown : clip, texts);
}

template <typename Predicate>
std::optional<VisibleText> Topmost(Predicate matches) {
    const std::vector<VisibleText> texts = VisibleTexts();
    // Searches backwards, as the last text drawn is on top.
    const auto found = std::find_if(texts.rbegin(), texts.rend(), matches);
    return found == texts.rend() ? std::nullopt : std::optional(*found);
}

}  // namespace

std::vector<VisibleText> VisibleTexts() {
    std::vector<VisibleText> texts;
    if (CView* root = GetScreen().GetRootView()) Collect(*root, root->GetBounds(), texts);
    return texts;
}

std::optional<VisibleText> FindText(std::u16string_view text) {
    return Topmost([text](const VisibleText& candidate) { return candidate.text == Trim(text); });
}

std::optional<VisibleText> FindTextContaining(std::u16string_view part) {
    // Unlike FindText(), takes spaces at the ends of the part literally; an empty part matches any
    // text.
    return Topmost([part](const VisibleText& candidate) { return candidate.text.find(part) != std::u16string::npos; });
}

std::u16string TextRightOf(std::u16string_view prompt) {
    const auto left = FindText(prompt);
    if (!left) return {};
    std::optional<VisibleText> nearest;
    for (const VisibleText& text : VisibleTexts()) {
        const bool beside = text.rect.left >= left->rect.right && text.CenterY() >= left->rect.top &&
                            text.CenterY() < left->rect.bottom;
        // With equal left edges the later text wins, being the one on top.
        if (beside && (!nearest || text.rect.left <= nearest->rect.left)) nearest = text;
    }
    return nearest ? nearest->text : u"";
}

std::u16string FocusedText() {
    for (const VisibleText& text : VisibleTexts()) {
        if (text.focused) return text.text;
    }
    return {};
}

testing::AssertionResult ShowsText(std::u16string_view part) {
    // The description is built on success as well, which gives EXPECT_FALSE a message too.
    return testing::AssertionResult(FindTextContaining(part).has_value()) << "the screen shows:\n" << DescribeScreen();
}

std::string DescribeScreen() {
    std::string description;
    for (const VisibleText& text : VisibleTexts()) {
        description += Format(std::string_view("%4d,%3d %4dx%-3d "), text.rect.left, text.rect.top, text.rect.Width(),
                              text.rect.Height());
        description += ToUtf8(text.text) + (text.focused ? "  [focused]" : "") + (text.whole ? "\n" : "  [cut]\n");
    }
    return description;
}

}  // namespace ovani::test
