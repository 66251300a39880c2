#include "setupui/questions/question_values.h"

#include <algorithm>
#include <bit>

#include "engine/expressions/conditions.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/forms/options.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_values.h"
#include "engine/variables/cache.h"
#include "include/engine_variable_index.h"
#include "platform/base/strings.h"
#include "post/controls/delete_option.h"

namespace ovani {
namespace {

using Options = std::vector<QuestionOption>;

ByteSpan NumberBytes(const ControlRecord& control, const uint64_t& number) {
    return BytesOf(number).first(std::min(FieldOf(control).width, sizeof number));
}

std::optional<uint64_t> ReadNumber(const ControlRecord& control, bool fromDefaults = false) {
    const QuestionField field = FieldOf(control);
    uint64_t number = 0;
    const MutableByteSpan bytes = MutableBytesOf(number).first(std::min(field.width, sizeof number));
    if (Failed(VariableFieldGet(field.variable, field.offset, bytes, fromDefaults))) return std::nullopt;
    return number;
}

std::u16string ReadText(const ControlRecord& control) {
    const QuestionField field = FieldOf(control);
    Bytes bytes(field.width);
    VariableFieldGet(field.variable, field.offset, bytes);
    return TextFromBytes(bytes);
}

Options::const_iterator FindOption(const Options& options, std::optional<uint64_t> value) {
    return std::find_if(options.begin(), options.end(), [&](const auto& option) { return option.value == value; });
}

Options::const_iterator FallBackToOption(const ControlRecord& control, const Options& options) {
    auto option = control.DefaultWidth() > 0 ? FindOption(options, ReadNumber(control, true)) : options.end();
    if (option == options.end()) {
        option = std::min_element(options.begin(), options.end(), [](auto& a, auto& b) { return a.value < b.value; });
    }
    VariableFieldSet(control.variable, control.valueOffset, NumberBytes(control, option->value));
    return option;
}

GuiValue ReadOptionIndex(const ControlRecord& control) {
    const ConditionResult condition = EvaluateControlConditions(control);
    if (condition != ConditionResult::Shown && condition != ConditionResult::GrayedOut) return {};
    const Options options = IfrOptionList(control).options;
    if (options.empty()) return {};
    if (IsDeletionQuestion(control)) return 0;

    auto option = FindOption(options, ReadNumber(control));
    if (option == options.end()) {
        const bool isOrder = control.variable == var::kBootOrder || control.variable == var::kDriverOrder;
        option = isOrder ? options.begin() : FallBackToOption(control, options);
    }
    return option - options.begin();
}

// An ordered list's options in their stored order; those that are not stored are left out.
Options ReadOrder(const ControlRecord& control) {
    const Options options = IfrOptionList(control).options;
    const QuestionField field = FieldOf(control);
    const size_t width = FirstOptionType(control).width;
    Options order;
    for (size_t offset = 0; offset + width <= field.width; offset += width) {
        uint64_t value = 0;
        VariableFieldGet(field.variable, field.offset + offset, MutableBytesOf(value).first(width));
        if (const auto option = FindOption(options, value); option != options.end()) order.push_back(*option);
    }
    return order;
}

OneOfOptions OptionTexts(efi::HiiHandle strings, const Options& options) {
    OneOfOptions set;
    for (const QuestionOption& option : options) set.texts.push_back(GetString(strings, option.text));
    return set;
}

OneOfOptions OrderTexts(const ControlRecord& control) {
    OneOfOptions set = OptionTexts(control.handle, ReadOrder(control));
    for (const std::u16string& text : set.texts) set.overrideText += set.overrideText.empty() ? text : u", " + text;
    return set;
}

// The entries trade places within the containers that they occupy, so one that is not on offer keeps its own.
Status MoveToFront(const ControlRecord& control, size_t index) {
    const Options before = ReadOrder(control);
    if (index >= before.size()) return Status::InvalidParameter;
    Options after = before;
    std::rotate(after.begin(), after.begin() + index, after.begin() + index + 1);

    const QuestionField field = FieldOf(control);
    const size_t width = FirstOptionType(control).width;
    Bytes bytes(field.width);
    RETURN_IF_FAILED(VariableFieldGet(field.variable, field.offset, bytes));
    for (size_t offset = 0, next = 0; offset + width <= bytes.size() && next < before.size(); offset += width) {
        const MutableByteSpan container = MutableByteSpan(bytes).subspan(offset, width);
        if (SameBytes(container, BytesOf(before[next].value).first(width))) {
            CopyBytes(container, BytesOf(after[next++].value));
        }
    }
    return ChangeControlValue(control, bytes);
}

Status CommitOption(const ControlRecord& control, size_t index) {
    const Options options = IfrOptionList(control).options;
    if (index >= options.size()) return Status::InvalidParameter;
    const uint64_t value = options[index].value;
    RETURN_IF_FAILED(ChangeControlValue(control, NumberBytes(control, value)));

    if (control.variable == var::kLanguage) AdoptChosenLanguage();
    if (!IsDeletionQuestion(control) || index == 0) return Status::Success;
    const auto number = static_cast<uint16_t>(value);
    return control.variable == var::kDeleteBootOption ? DeleteBootOptionAction(number)
                                                      : DeleteDriverOptionAction(number);
}

Status CommitText(const ControlRecord& control, std::u16string_view text) {
    Bytes field(FieldOf(control).width);
    CopyBytes(field, BytesOfElements(text));
    return ChangeControlValue(control, field);
}

Status CommitDateOrTime(const ControlRecord& control, const efi::Time& edited) {
    // The clock has gone on while the editor was open, so only the edited half is taken.
    efi::Time time{};
    if (Failed(ReadDateTimeControl(control, time))) time = edited;
    if (control.type == ControlType::Date) {
        std::tie(time.year, time.month, time.day) = std::tie(edited.year, edited.month, edited.day);
    } else {
        std::tie(time.hour, time.minute, time.second) = std::tie(edited.hour, edited.minute, edited.second);
    }

    const bool inVariable =
        (control.opcode.As<efi::IfrDateTime>().flags & efi::kIfrStorageMask) == efi::kIfrStorageNormal;
    const bool asksDriver = inVariable && control.flags.callback;
    // As with every other question, a date or time that the driver refuses leaves no change behind.
    ChangeHold hold;
    const QuestionField field = FieldOf(control);
    Bytes before(field.width);
    if (asksDriver) VariableFieldGet(field.variable, field.offset, before);
    SaveValueBeforeChange(asksDriver ? &control : nullptr);
    RETURN_IF_FAILED(WriteDateTimeControl(control, time));
    const Status status = asksDriver ? FormCallbackForControl(control, CallbackAction::Changing) : Status::Success;
    Bytes after(field.width);
    if (Succeeded(status) || (Succeeded(VariableFieldGet(field.variable, field.offset, after)) && after != before))
        hold.Release();
    return status;
}

}  // namespace

efi::StringId PromptToken(const ControlRecord& control) {
    const bool isStatement = control.opcode.Is(efi::IfrOp::Subtitle, efi::IfrOp::Text);
    const efi::StringId token =
        isStatement ? control.opcode.As<efi::IfrStatement>().prompt : IfrPromptToken(control.opcode);
    return token != 0 ? token : control.prompt;
}

DisplayBase NumberBase(const ControlRecord& control) {
    if (!control.opcode.Is(efi::IfrOp::Numeric)) return DisplayBase::Hexadecimal;
    const auto base = static_cast<DisplayBase>(control.opcode.As<efi::IfrNumeric>().flags & efi::kIfrDisplayMask);
    return base == DisplayBase::SignedDecimal || base == DisplayBase::Hexadecimal ? base : DisplayBase::UnsignedDecimal;
}

void AdoptChosenLanguage() {
    const std::string language = AsciiFromBytes(VariableReadCached(var::kLanguage));
    if (!language.empty()) SetPlatformLangCache(language);
}

GuiValueType QuestionValueType(const ControlRecord& control) {
    if (control.type != ControlType::Numeric) return GuiValueType::Text;
    const bool isSigned = NumberBase(control) == DisplayBase::SignedDecimal;
    const auto narrowest = static_cast<int>(isSigned ? GuiValueType::Signed8 : GuiValueType::Unsigned8);
    return static_cast<GuiValueType>(narrowest + std::countr_zero(IfrStorageWidth(control.opcode) | sizeof(uint64_t)));
}

OptionSet QuestionOptionSet(const ControlRecord& control) {
    const IfrOpcode opcode = control.opcode;
    switch (control.type) {
        case ControlType::OneOf: {
            const QuestionOptions list = IfrOptionList(control);
            return OptionTexts(list.handle, list.options);
        }
        case ControlType::OrderedList:
            return OrderTexts(control);
        case ControlType::Numeric:
            return NumberBounds{IfrMinimum(opcode), IfrMaximum(opcode), IfrStep(opcode), NumberBase(control)};
        case ControlType::String:
            return TextLengths{static_cast<uint16_t>(IfrMinimum(opcode)), static_cast<uint16_t>(IfrMaximum(opcode))};
        default:
            return {};
    }
}

GuiValue ReadQuestionValue(const ControlRecord& control) {
    switch (control.type) {
        case ControlType::Text:
            return GetString(control.handle, control.opcode.As<efi::IfrText>().textTwo);
        case ControlType::Date:
        case ControlType::Time: {
            efi::Time time{};
            return Failed(ReadDateTimeControl(control, time)) ? GuiValue() : GuiValue(time);
        }
        case ControlType::OneOf:
            return ReadOptionIndex(control);
        case ControlType::OrderedList:
            return 0;
        case ControlType::Checkbox:
        case ControlType::BoardCheckbox:
        case ControlType::Numeric:
            return ReadNumber(control).value_or(0);
        case ControlType::String:
            return ReadText(control);
        default:
            return {};
    }
}

Status CommitQuestionValue(const ControlRecord& control, const GuiValue& value) {
    if (const efi::Time* time = value.Time()) return CommitDateOrTime(control, *time);
    if (control.type == ControlType::OneOf) return CommitOption(control, value.Number());
    if (control.type == ControlType::OrderedList) return MoveToFront(control, value.Number());
    if (control.type == ControlType::String) return CommitText(control, value.Text());
    return ChangeControlValue(control, NumberBytes(control, value.Number()));
}

bool IsDeletionQuestion(const ControlRecord& control) {
    return control.variable == var::kDeleteBootOption || control.variable == var::kDeleteDriverOption;
}

}  // namespace ovani
