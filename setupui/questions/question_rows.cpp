#include "setupui/questions/question_rows.h"

#include "engine/forms/tables.h"
#include "engine/questions/marked_controls.h"
#include "include/font_files.h"
#include "setupui/questions/form_ids.h"
#include "setupui/questions/list_entries.h"
#include "setupui/questions/question_items.h"
#include "setupui/questions/question_values.h"
#include "setupui/session/features.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/page_table.h"

namespace ovani {
namespace {

using enum Attribute;
using Subject = std::shared_ptr<const RowSubject>;

constexpr std::u16string_view kSeparatorPrompt = u":--:";

constexpr int kTextIndent = 33;
constexpr int kArrowWidth = 15;
constexpr int kLineHeight = 32;
constexpr int kPromptWidth = 500;
constexpr int kValueWidth = 250;
constexpr int kLineWidth = kPromptWidth + kValueWidth;
constexpr int kNarrowPromptWidth = 250;
constexpr int kChannelReadoutWidth = 50;
constexpr int kSummaryReadoutWidth = 60;
constexpr uint8_t kLastChannel = 3;

constexpr Style kQuietRow{nullptr,
                          {{X, 8}, {Width, kQuestionRowWidth}, {AutoHeight, true}, {LayoutLeftMargin, kTextIndent}}};

constexpr Style kRowText{&theme::kBodyText, {{FontSize, theme::kRowSize}, {MarginY, 6}, {FixedHeight, kLineHeight}}};
constexpr Style kQuietText{&kRowText, {{FixedHeight, 30}}};
constexpr Style kInformation{&kQuietText, {{TextColor, theme::kMutedText}}};
constexpr Style kTextValue{&kQuietText, {{MarginX, 10}}};
constexpr Style kSubtitle{&kQuietText, {{Font, kBoldFontFile}, {TextColor, theme::kAccent}}};

constexpr PageRow kArrow{.control = GuiControlType::StateImage,
                         .box = {.width = kArrowWidth, .height = 25},
                         .style = {nullptr, {{Image, art::kRowArrow}}}};

constexpr PageRow kReadout{.control = GuiControlType::CenteredText,
                           .box = {.height = kLineHeight},
                           .style = {nullptr, {{FontSize, theme::kCompactSize}, {TextColor, theme::kAccent}}},
                           .valueType = GuiValueType::Readout};

constexpr PageRow kSeparator[] = {
    {.control = GuiControlType::StateImage, .box = {.width = kLineWidth, .height = 10}},
    {.control = GuiControlType::StateImage, .box = {0, 4, kLineWidth, 1}, .style = {&theme::kRuleLine}},
};

bool HasRow(const ControlRecord& control) {
    switch (control.type) {
        case ControlType::Marker:
        case ControlType::InconsistentIf:
        case ControlType::NoSubmitIf:
        case ControlType::Rule:
        case ControlType::MenuBar:
            return false;
        default:
            return true;
    }
}

bool IsSubtitle(const ControlRecord& control) {
    return control.type == ControlType::Subtitle || control.opcode.Is(efi::IfrOp::Subtitle);
}

bool IsOnForm(const ControlRecord& control, uint16_t formId) {
    const PageRecord* page = Tables().Page(control.page);
    return page && IsSetupForm(*page, formId);
}

template <typename Item, typename... Arguments>
ItemNode& Append(ItemNode& parent, const PageRow& row, Arguments... arguments) {
    return AppendRow(parent, row, std::make_unique<Item>(arguments...));
}

ItemNode& AppendEmptyRow(ItemNode& list, const Subject& subject) {
    const ControlRecord& control = subject->control;
    PageRow row{.control = GuiControlType::Flow, .style = {&kSelectableRowStyle}};
    if (IsSubtitle(control) || control.type == ControlType::Text) row.style = {&kQuietRow};
    ItemNode& node = Append<RowItem>(list, row, subject);
    if (control.type == ControlType::Ref) {
        AppendAttribute(node.attributes, {LayoutLeftMargin, kTextIndent - kArrowWidth});
        Append<QuestionItem>(node, kArrow, subject);
    }
    return node;
}

void AppendPrompt(ItemNode& row, const Subject& subject, const Style& style, int width) {
    Append<PromptItem>(row, {.control = GuiControlType::Label, .box = {.width = width}, .style = {&style}}, subject);
}

// The selectors of the question's read-outs: one for each channel, or a single summary.
std::vector<uint8_t> ReadoutSelectors(const ControlRecord& control) {
    if (control.type != ControlType::OneOf && control.type != ControlType::String) return {};
    if (!IsOnForm(control, form::kTuning) && !IsOnForm(control, form::kDramTimings)) return {};
    const std::optional<uint8_t> last = Features().dramReadoutCount(PromptToken(control));
    if (!last) return {};
    if (*last > kLastChannel) return {*last};
    std::vector<uint8_t> channels;
    for (uint8_t channel = 0; channel <= *last; ++channel) channels.push_back(channel);
    return channels;
}

int ReadoutWidth(uint8_t selector) { return selector > kLastChannel ? kSummaryReadoutWidth : kChannelReadoutWidth; }

void AppendPromptAndReadouts(ItemNode& row, const Subject& subject, Readouts readouts) {
    std::vector<uint8_t> selectors;
    if (readouts == Readouts::With) selectors = ReadoutSelectors(subject->control);
    int promptWidth = kPromptWidth;
    for (const uint8_t selector : selectors) promptWidth -= ReadoutWidth(selector);

    AppendPrompt(row, subject, kRowText, promptWidth);
    for (const uint8_t selector : selectors) {
        PageRow readout = kReadout;
        readout.box.width = ReadoutWidth(selector);
        Append<ReadoutItem>(row, readout, subject, selector);
    }
}

// The widget that edits a question; its control type is None for a question that has none.
PageRow ValueRow(const ControlRecord& control) {
    static constexpr Style kCommittingBox{&theme::kEditBox, {{CommitOnChange, true}}};
    constexpr Box kField{.width = kValueWidth, .height = kLineHeight};
    switch (control.type) {
        case ControlType::Date:
            return {.control = GuiControlType::DateEditor, .box = kField, .style = {&theme::kDateTimeEditor}};
        case ControlType::Time:
            return {.control = GuiControlType::TimeEditor, .box = kField, .style = {&theme::kDateTimeEditor}};
        case ControlType::OneOf:
        case ControlType::OrderedList:
            return {.control = GuiControlType::DropDown, .box = kField, .style = {&theme::kDropDown}};
        case ControlType::Checkbox:
        case ControlType::BoardCheckbox:
            return {.control = GuiControlType::ToggleSwitch, .style = {&theme::kSwitch}};
        // Both commit as they change: the first key typed replaces the value, leaving the row keeps what was typed,
        // and a text's '+' and '-' go to its owner as a step.
        case ControlType::Numeric:
        case ControlType::String:
            return {.control = GuiControlType::EditBox,
                    .box = kField,
                    .style = {&kCommittingBox},
                    .valueType = QuestionValueType(control)};
        default:
            return {};
    }
}

void FillTextRow(ItemNode& row, const Subject& subject) {
    if (subject->Prompt() == kSeparatorPrompt) {
        AppendRows(row, kSeparator);
        return;
    }
    const int promptWidth = IsOnForm(subject->control, form::kWideInformation) ? kNarrowPromptWidth : kPromptWidth;
    AppendPrompt(row, subject, kInformation, promptWidth);
    const PageRow value{
        .control = GuiControlType::Label, .box = {.width = kLineWidth - promptWidth}, .style = {&kTextValue}};
    Append<ValueItem>(row, value, subject);
}

ItemNode* BuildRow(ItemNode& list, const Subject& subject, Readouts readouts) {
    const ControlRecord& control = subject->control;
    if (!HasRow(control)) return nullptr;
    ItemNode& row = AppendEmptyRow(list, subject);
    if (IsSubtitle(control)) {
        AppendPrompt(row, subject, kSubtitle, kLineWidth);
    } else if (control.type == ControlType::Text) {
        FillTextRow(row, subject);
    } else if (ActsThroughPrompt(control.type)) {
        const PageRow button{
            .control = GuiControlType::Button, .box = {.width = kLineWidth}, .style = {&kRowButtonStyle}};
        Append<PromptItem>(row, button, subject);
    } else {
        AppendPromptAndReadouts(row, subject, readouts);
        if (const PageRow value = ValueRow(control); value.control != GuiControlType::None) {
            Append<ValueItem>(row, value, subject);
        }
    }
    return &row;
}

}  // namespace

constexpr Style kQuestionListStyle{nullptr, {{ListGap, 0}}};

constexpr Style kSelectableRowStyle{
    &kQuietRow,
    {{LayoutTopMargin, 3}, {FocusedBackgroundColor, theme::kFocusBand}, {HoverBackgroundColor, theme::kHoverBand}}};

constexpr Style kRowButtonStyle{nullptr,
                                {{Height, kLineHeight},
                                 {FontSize, theme::kRowSize},
                                 {TextAlign, theme::kAlignStart},
                                 {TextAlignY, theme::kAlignCentre},
                                 {TextColor, theme::kText},
                                 {SelectedTextColor, theme::kText},
                                 {FocusedTextColor, theme::kBrightText},
                                 {HoverTextColor, theme::kBrightText},
                                 {HoverFocusedTextColor, theme::kBrightText},
                                 {DisabledTextColor, theme::kDisabledText}}};

ItemNode* BuildControlRow(ItemNode& list, ControlRecord& control, Readouts readouts) {
    return BuildRow(list, std::make_shared<RowSubject>(RowSubject{control}), readouts);
}

void BuildPageRows(ItemNode& list, PageRecord& page) {
    for (ControlRecord& control : page.controls) {
        if (!IsListControl(control)) {
            BuildControlRow(list, control);
            continue;
        }
        for (const Subject& entry : ExpandControlEntries(control)) BuildRow(list, entry, Readouts::Without);
    }
}

bool IsListControl(const ControlRecord& control) { return GetSpecialControlId(control) == kSpecialListId; }

}  // namespace ovani
