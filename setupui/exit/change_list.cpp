/*
 * Turns the questions of the form tables into lines of text, either as old and new value or as the
 * current value alone. Both lists walk pages and then controls, drop what their filters reject,
 * cut the question's bytes out of its variable and turn them into text by control type. The change
 * list compares a snapshot given by the caller with the working cache; the settings list reads the
 * working cache alone. Control conditions are evaluated during the walk, so the result depends on
 * the state at the time of the call.
 */
#include "setupui/exit/change_list.h"

#include <algorithm>
#include <unordered_set>

#include "engine/expressions/conditions.h"
#include "engine/forms/options.h"
#include "engine/forms/tables.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/questions/control_values.h"
#include "engine/questions/marked_controls.h"
#include "engine/text/color_sequence.h"
#include "engine/variables/cache.h"
#include "include/main_formset.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "platform/base/work_meter.h"
#include "setupui/questions/question_values.h"

namespace ovani {
namespace {

constexpr Guid kListedFormsets[] = {kMainFormsetGuid, MakeGuid("B04535E3-3004-4946-9EB7-149428983053")};
constexpr uint16_t kUnlistedForms[] = {0, 10005, 10022, 10023, 10024, 10025, 10038, 10081, 10082, 10259, 10275};
// Pages flagged runtimeTop are left out of the change list, except the one with this form id.
constexpr uint16_t kListedRuntimeTopForm = 0x7000;
constexpr ControlType kListedTypes[] = {ControlType::OneOf, ControlType::Checkbox, ControlType::Numeric,
                                        ControlType::String};

// Counted in UTF-16 units, with the ellipsis included.
constexpr size_t kLongestLine = 99;
constexpr size_t kShortestPrompt = 30;
constexpr std::u16string_view kEllipsis = u"...";

template <typename Range, typename Value>
bool IsAmong(const Range& range, const Value& value) {
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

bool IsEligible(const PageRecord& page) {
    return page.IsLive() && (!page.flags.runtimeTop || page.formId == kListedRuntimeTopForm) &&
           IsAmong(kListedFormsets, Tables().FormsetOf(page).guid) && !IsAmong(kUnlistedForms, page.formId);
}

// A grayed-out question still counts, as its value can differ although the user cannot edit it at
// the moment. Any other condition result keeps the question out of both lists.
bool IsEligible(const ControlRecord& control) {
    if (!IsAmong(kListedTypes, control.type) || GetSpecialControlId(control) != kNotSpecial) return false;
    const ConditionResult condition = EvaluateControlConditions(control);
    return condition == ConditionResult::Shown || condition == ConditionResult::GrayedOut;
}

// The language is stored as its code, and its question's values are positions in the language list.
Bytes LanguageField(ByteSpan code) {
    const auto& languages = Languages();
    const auto found = std::find_if(languages.begin(), languages.end(),
                                    [text = AsciiFromBytes(code)](const auto& entry) { return entry.code == text; });
    // The position is always two bytes wide, whatever the width of the field. With a list of
    // en-US, fr-FR the code fr-FR gives 1; a code that is not in the list gives 0, the same as the
    // first language.
    return ToBytes(BytesOf(static_cast<uint16_t>(found == languages.end() ? 0 : found - languages.begin())));
}

Bytes FieldIn(ByteSpan variable, const QuestionField& field) {
    if (field.variable == var::kLanguage) return LanguageField(variable);
    Bytes value(field.width);
    // The offset is clamped because subspan must not start past the end: a field at offset 10 of
    // an 8-byte variable gets an empty source instead of an invalid one.
    CopyBytes(value, variable.subspan(std::min(field.offset, variable.size())));
    return value;
}

// A variable that came with a form set after setup was entered has only its stored value to be compared with.
Bytes OldField(const VariableCache& before, const QuestionField& field) {
    const ByteSpan variable = before.View(field.variable);
    return FieldIn(variable.empty() ? StoredCopy().Load(field.variable) : variable, field);
}

std::u16string NumberText(const ControlRecord& control, uint64_t number) {
    const DisplayBase base = NumberBase(control);
    // Hexadecimal skips the question's value type and prints the raw bits, so a one-byte field
    // holding FF reads as ff, with no sign.
    if (base == DisplayBase::Hexadecimal) return Format(u"%lx", number);
    return SetupValueToText(number, QuestionValueType(control), base).value_or(u"");
}

/// What a one-of or checkbox whose value is none of its options reads as: the change list names the option that the
/// control shows, the settings list names none.
enum class Unmatched { FirstOption, Empty };

std::u16string OptionText(const ControlRecord& control, uint64_t value, Unmatched unmatched) {
    const QuestionOptions list = IfrOptionList(control);
    if (list.options.empty()) return {};
    auto option = std::find_if(list.options.begin(), list.options.end(),
                               [value](const QuestionOption& candidate) { return candidate.value == value; });
    if (option == list.options.end()) {
        if (unmatched == Unmatched::Empty) return {};
        // Every unmatched value reads as the first option. With the options 0 and 1, a change from
        // 5 to 0 gives the same text twice, and DescribeChange then drops it.
        option = list.options.begin();
    }
    return GetString(list.handle, option->text);
}

std::u16string ValueText(const ControlRecord& control, ByteSpan value, Unmatched unmatched = Unmatched::FirstOption) {
    if (control.type == ControlType::String) return StripColorSequences(TextFromBytes(value));
    // Starts at zero so that a field narrower than eight bytes leaves the upper ones clear. The
    // bytes land at the low end: 2C 01 becomes 0x012C, which is 300.
    uint64_t number = 0;
    CopyBytes(MutableBytesOf(number), value);
    if (control.type == ControlType::Numeric) return NumberText(control, number);
    return StripColorSequences(OptionText(control, number, unmatched));
}

// The length must be at least that of the ellipsis, or the subtraction wraps around. "abcdefgh"
// cut to 6 becomes "abc...".
std::u16string Shortened(std::u16string text, size_t length) {
    if (text.size() > length) text.replace(length - kEllipsis.size(), text.npos, kEllipsis);
    return text;
}

// The values matter most, so a line that is too long first gives up the end of its prompt.
std::u16string ChangeLine(const ControlRecord& control, std::u16string_view oldText, std::u16string_view newText) {
    const std::u16string values = Format(u" [%s]->[%s]", oldText, newText);
    std::u16string prompt = GetString(control.handle, PromptToken(control));
    // A prompt made up of spaces alone becomes empty, since the search then returns npos and erase
    // removes everything.
    prompt.erase(0, prompt.find_first_not_of(u' '));
    // " [Enabled]->[Disabled]" takes 22 units and leaves the prompt 77. Values of 90 units would
    // leave 9, so the prompt keeps its minimum of 30 and the outer cut shortens the joined line to
    // 99. The inner min stops the subtraction from wrapping when the values alone exceed the
    // limit.
    const size_t room = std::max(kShortestPrompt, kLongestLine - std::min(kLongestLine, values.size()));
    return Shortened(Shortened(std::move(prompt), room) + values, kLongestLine);
}

std::optional<std::u16string> DescribeChange(const ControlRecord& control, const VariableCache& before) {
    const QuestionField field = FieldOf(control);
    // The index is checked before anything is loaded through it, and before the conditions are
    // evaluated.
    if (field.variable >= Tables().variables.size() || !IsEligible(control)) return std::nullopt;
    const Bytes oldValue = OldField(before, field);
    const Bytes newValue = FieldIn(WorkingCache().Load(field.variable), field);
    // Equal bytes end the work before any text is built.
    if (oldValue == newValue) return std::nullopt;

    const std::u16string oldText = ValueText(control, oldValue);
    const std::u16string newText = ValueText(control, newValue);
    // Different bytes can still read alike, as with two values that match no option, and a line
    // with the same text on both sides would tell the user nothing.
    if (oldText == newText) return std::nullopt;
    return ChangeLine(control, oldText, newText);
}

// The settings list of a profile covers only the main form set, without the pages that a form set adds at run time.
constexpr uint16_t kUnlistedSettingForms[] = {10082, 10005, 10081, 10038, 10025, 10022, 10023,
                                              10024, 10259, 10275, 10026, 10027, 10500};

// Form 0 is tested separately because kUnlistedSettingForms, unlike kUnlistedForms, does not
// contain it.
bool IsSettingsPage(const PageRecord& page) {
    return page.IsLive() && page.formId != 0 && !page.flags.runtimeTop &&
           Tables().FormsetOf(page).guid == kMainFormsetGuid && !IsAmong(kUnlistedSettingForms, page.formId);
}

std::optional<std::u16string> DescribeSetting(const ControlRecord& control) {
    const QuestionField field = FieldOf(control);
    if (field.variable >= Tables().variables.size() || !IsEligible(control)) return std::nullopt;
    std::u16string prompt = GetString(control.handle, PromptToken(control));
    prompt.erase(0, prompt.find_first_not_of(u' '));
    const std::u16string value =
        ValueText(control, FieldIn(WorkingCache().Load(field.variable), field), Unmatched::Empty);
    std::u16string line = Format(u"%s [%s]", prompt, value);
    // A plain cut from the end without an ellipsis, so here the value gives way before the prompt,
    // the reverse of ChangeLine.
    if (line.size() > kLongestLine) line.resize(kLongestLine);
    return line;
}

}  // namespace

// Questions that read alike each keep their line, as nothing is filtered for duplicates here.
std::vector<std::u16string> BuildSettingsList() {
    std::vector<std::u16string> lines;
    for (const PageRecord& page : Tables().pages) {
        if (!IsSettingsPage(page)) continue;
        for (const ControlRecord& control : page.controls) {
            if (auto line = DescribeSetting(control)) lines.push_back(std::move(*line));
        }
    }
    return lines;
}

std::vector<std::u16string> BuildChangeList(const VariableCache& before) {
    std::vector<std::u16string> lines;
    std::unordered_set<std::u16string> listed;
    for (const PageRecord& page : Tables().pages) {
        if (!IsEligible(page)) continue;
        for (const ControlRecord& control : page.controls) {
            auto line = DescribeChange(control, before);
            if (!line) continue;
            CountWork();
            // The whole line is the key: a question repeated on another page with the same prompt
            // and values is listed once, at its first place, while the same prompt with other
            // values gets its own line. The set takes a copy, so moving the line afterwards is
            // fine.
            if (listed.insert(*line).second) lines.push_back(std::move(*line));
        }
    }
    return lines;
}

}  // namespace ovani
