#include "engine/text_setup/kinds/numeric_control.h"

#include <algorithm>

#include "engine/forms/ifr_accessors.h"
#include "engine/questions/control_values.h"
#include "engine/text/draw.h"
#include "engine/text/layout.h"
#include "engine/text/style.h"
#include "engine/ui/action.h"
#include "engine/ui/messages.h"
#include "engine/variables/cache.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

constexpr size_t kLengthForOneByte = 4;
constexpr size_t kCharactersPerByte = 3;
constexpr int kFieldMargin = 2;

int64_t SignExtend(uint64_t value, size_t size) {
    if (size >= sizeof(uint64_t)) return static_cast<int64_t>(value);
    const unsigned shift = 64 - 8 * static_cast<unsigned>(size);
    return static_cast<int64_t>(value << shift) >> shift;
}

}  // namespace

EditControl::~EditControl() {
    if (masked_) {
        Wipe(text_);
        Wipe(savedText_);
    }
}

Status EditControl::Initialize(const ControlRecord& record) {
    RETURN_IF_FAILED(SetupControl::Initialize(record));
    if (maximumLength_ == 0) {
        const size_t width = IfrStorageWidth(record.opcode);
        maximumLength_ = width < 2 ? kLengthForOneByte : kCharactersPerByte * width;
    }
    masked_ = record.opcode.Is(efi::IfrOp::Password);
    return Status::Success;
}

void EditControl::BeginEdit() {
    if (editing_) return;
    savedText_ = text_;
    editing_ = true;
}

void EditControl::EndEdit(bool restore) {
    if (restore && editing_) text_ = savedText_;
    editing_ = false;
}

Status EditControl::Draw() {
    const ConditionResult state = State();
    if (!IsVisible(state)) return Status::Unsupported;
    const TextAttribute prompt =
        Grayed((focus_ ? colors_.focusedLabelForeground : colors_.labelForeground) | colors_.controlBackground, state);
    const TextAttribute field =
        Grayed(focus_ ? colors_.editBackground | (editing_ ? colors_.popupForeground : colors_.selectedForeground)
                      : colors_.controlForeground | colors_.controlBackground,
               state);
    DrawPrompt(Prompt(), prompt);

    // The field never reaches past the control, however narrow that is.
    fieldWidth_ = std::clamp(area_.width - ValueColumn() - kFieldMargin, 0, static_cast<int>(maximumLength_));
    const int column = area_.column + ValueColumn();
    ScreenWriteRepeated(column, area_.row, fieldWidth_, u' ', field);
    const std::u16string shown = masked_ ? std::u16string(text_.size(), u'*') : text_;
    ScreenWriteText(column, area_.row, FitText(shown, fieldWidth_), field);
    ScreenMarkRowsDirty(area_.row, area_.row);
    ScreenFlush();
    return DrawResult(state);
}

Status EditControl::HandleAction(UiAction& action) {
    const KeyRecord* key = action.Key();
    if (!key || !focus_ || record_.flags.readOnly) return Status::Unsupported;
    switch (action.Meaning()) {
        case EngineAction::Left:
        case EngineAction::Right:
            return editing_ ? Status::Success : Status::Unsupported;
        case EngineAction::Up:
        case EngineAction::Down:
            if (!editing_) return Status::Unsupported;
            EndEdit(true);
            return Draw();
        case EngineAction::Enter:
            Report(
                ui::TextChanged{record_.variable, IfrQuestionOffset(record_), IfrStorageWidth(record_.opcode), text_});
            EndEdit(false);
            return Draw();
        case EngineAction::Backspace:
            if (text_.empty()) return Status::Unsupported;
            BeginEdit();
            text_.pop_back();
            return Draw();
        case EngineAction::Escape:
            if (!editing_) return Status::Unsupported;
            EndEdit(true);
            Draw();
            return Status::Success;
        default:
            break;
    }
    if (key->scanCode != 0 || record_.type != ControlType::Numeric) return Status::Unsupported;
    if (editing_ && text_.size() >= maximumLength_) return Status::Unsupported;
    if (!editing_) {
        BeginEdit();
        text_.clear();  // a typed number replaces the old one
    }
    text_ += key->unicodeChar;
    return Draw();
}

Status EditControl::SetFocus(bool focus) {
    if (focus && State() != ConditionResult::Shown) return Status::Unsupported;
    if (focus && focus_) return Status::Success;
    focus_ = focus;
    if (!focus) EndEdit(false);
    return Status::Success;
}

NumericControlMethods& NumericControlClass() {
    static NumericControlMethods methods{.draw = NumericControl::DrawOnScreen,
                                         .handleAction = NumericControl::HandleInput};
    return methods;
}

Status NumericControl::Initialize(const ControlRecord& record) {
    size_ = IfrStorageWidth(record.opcode);
    maximumLength_ = size_ <= 1 ? kLengthForOneByte : kCharactersPerByte * size_;
    RETURN_IF_FAILED(EditControl::Initialize(record));
    if (record.opcode.Is(efi::IfrOp::Numeric)) {
        switch (record.opcode.As<efi::IfrNumeric>().flags & efi::kIfrDisplayMask) {
            case efi::kIfrDisplaySigned:
                base_ = NumberBase::SignedDecimal;
                break;
            case efi::kIfrDisplayHex:
                base_ = NumberBase::Hexadecimal;
                break;
            default:
                base_ = NumberBase::Decimal;
                break;
        }
    }
    minimum_ = Widen(IfrMinimum(record.opcode));
    maximum_ = Widen(IfrMaximum(record.opcode));
    step_ = IfrStep(record.opcode);
    value_ = ReadValue();
    text_ = FormatValue(value_);
    return Status::Success;
}

uint64_t NumericControl::Widen(uint64_t raw) const {
    return base_ == NumberBase::SignedDecimal ? static_cast<uint64_t>(SignExtend(raw, size_)) : raw;
}

bool NumericControl::Less(uint64_t a, uint64_t b) const {
    return base_ == NumberBase::SignedDecimal ? static_cast<int64_t>(a) < static_cast<int64_t>(b) : a < b;
}

uint64_t NumericControl::Clamp(uint64_t value) const {
    if (Less(value, minimum_)) return minimum_;
    if (Less(maximum_, value)) return maximum_;
    return value;
}

bool NumericControl::InRange(uint64_t value) const { return !Less(value, minimum_) && !Less(maximum_, value); }

uint64_t NumericControl::ReadValue() const {
    const size_t size = std::min(size_, sizeof(uint64_t));
    uint64_t raw = 0;
    const MutableByteSpan bytes = MutableBytesOf(raw).first(size);
    static_cast<void>(VariableFieldGet(record_.variable, IfrQuestionOffset(record_), bytes));
    uint64_t value = Widen(raw);
    if (!InRange(value) && size != 0) {
        raw = 0;
        static_cast<void>(VariableFieldGet(record_.variable, IfrQuestionOffset(record_), bytes, true));
        value = Widen(raw);
    }
    return Clamp(value);
}

std::u16string NumericControl::FormatValue(uint64_t value) const {
    switch (base_) {
        case NumberBase::Hexadecimal:
            return Format(u"%lx", value);
        case NumberBase::Decimal:
            return Format(u"%ld", value);
        case NumberBase::SignedDecimal:
            return Format(u"%ld", SignExtend(value, size_));
    }
    return {};
}

bool NumericControl::StepValue(uint64_t& value, EngineAction direction) const {
    uint64_t result = 0;
    if (base_ == NumberBase::SignedDecimal) {
        const int64_t current = static_cast<int64_t>(value);
        const int64_t step = static_cast<int64_t>(step_);
        int64_t next = 0;
        const bool overflow = direction == EngineAction::Plus ? __builtin_add_overflow(current, step, &next)
                                                              : __builtin_sub_overflow(current, step, &next);
        if (overflow || SignExtend(static_cast<uint64_t>(next), size_) != next) return false;
        result = static_cast<uint64_t>(next);
    } else {
        const bool overflow = direction == EngineAction::Plus ? __builtin_add_overflow(value, step_, &result)
                                                              : __builtin_sub_overflow(value, step_, &result);
        if (overflow) return false;
    }
    if (!InRange(result)) return false;
    value = result;
    return true;
}

Status NumericControl::DrawOnScreen(NumericControl& control) {
    if (!control.editing_) {
        if (!IsVisible(control.State())) return Status::Unsupported;
        control.value_ = control.ReadValue();
        control.text_ = control.FormatValue(control.value_);
    }
    return control.EditControl::Draw();
}

Status NumericControl::RefreshOnTick(const UiAction& action) {
    if (!action.Ticks() || editing_ || !RefreshDue(action)) return Status::Unsupported;
    return RefreshControlValue(record_);
}

Status NumericControl::Commit() {
    const bool signedText = base_ == NumberBase::SignedDecimal && text_.starts_with(u'-');
    if (text_.empty() || (signedText && text_.find(u'-', 1) != std::u16string::npos)) text_ = FormatValue(minimum_);
    const uint64_t typed = TextToNumber(text_, base_);
    if (!InRange(typed)) {
        ShowMessageBox(msg::kInvalidInputRange, BoxType::Ok);
        EndEdit(true);
        return Draw();
    }
    value_ = typed;
    EndEdit(false);
    const bool stillHere = CommitValue(ByteSpan(BytesOf(value_)).first(std::min(size_, sizeof value_)));
    if (stillHere) text_ = FormatValue(value_);
    return Status::Success;
}

Status NumericControl::Step(EngineAction direction) {
    uint64_t value = TextToNumber(text_, base_);
    if (value == (direction == EngineAction::Plus ? maximum_ : minimum_)) return Draw();
    if (StepValue(value, direction)) {
        text_ = FormatValue(value);
        if (Failed(Commit())) return Status::Success;
    }
    return Draw();
}

bool NumericControl::Accepts(char16_t character) const {
    if (character >= u'0' && character <= u'9') return true;
    if (base_ != NumberBase::Hexadecimal) return false;
    return (character >= u'a' && character <= u'f') || (character >= u'A' && character <= u'F');
}

Status NumericControl::HandleInput(NumericControl& control, UiAction& action) {
    if (action.Ticks()) return control.RefreshOnTick(action);
    if (control.record_.flags.readOnly || !control.focus_ || !IsVisible(control.State())) return Status::Unsupported;
    const EngineAction meaning = control.KeyOrClick(action);
    if (action.Mouse()) {
        if (meaning != EngineAction::Enter) return Status::Unsupported;
        return control.Commit();
    }
    switch (meaning) {
        case EngineAction::Left:
        case EngineAction::Right:
        case EngineAction::Up:
        case EngineAction::Down:
            if (control.editing_) static_cast<void>(control.Commit());
            return Status::Unsupported;
        case EngineAction::Enter:
            return control.Commit();
        case EngineAction::Plus:
        case EngineAction::Minus:
            if (control.editing_) {
                return control.base_ == NumberBase::SignedDecimal ? control.PassToEdit(action) : Status::Unsupported;
            }
            if (control.step_ == 0) return Status::Unsupported;
            return control.Step(meaning);
        case EngineAction::Backspace:
            return control.PassToEdit(action);
        case EngineAction::Letter:
        case EngineAction::Digit:
            return control.Accepts(action.Key()->unicodeChar) ? control.PassToEdit(action) : Status::Unsupported;
        default:
            if (control.editing_) static_cast<void>(control.Commit());
            return action.Key()->scanCode != 0 ? control.PassToEdit(action) : Status::Unsupported;
    }
}

int NumericControl::GetControlHeight(std::optional<int> frameWidth) {
    static_cast<void>(frameWidth);
    const int width = std::max(ValueColumn() - FrameColumn() - kEditIndent, 1);
    return std::max(static_cast<int>(WrapText(Prompt(), width).size()), 1);
}

}  // namespace ovani
