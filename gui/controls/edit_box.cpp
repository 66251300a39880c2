#include "gui/controls/edit_box.h"

#include <algorithm>

#include "gui/controls/number_range.h"
#include "gui/core/application.h"
#include "gui/core/scale.h"
#include "gui/text/text_box.h"
#include "platform/base/scope.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

constexpr char16_t kMask = u'*';
constexpr char16_t kRefusedCharacter = 0x2000;  // an owner's other way, besides 0, to refuse a password's character

EditBoxHost* host = nullptr;
uint64_t editBoxState = 0;

void CloseKeyboard() {
    if (host) host->CloseKeyboard();
}

// Makes room first, so that growing leaves no copy of a password behind.
void ReplaceSecret(std::u16string& secret, std::u16string_view text, size_t capacity) {
    Wipe(secret);
    secret.reserve(std::max(capacity, text.size()));
    secret.assign(text);
}

}  // namespace

void SetEditBoxHost(EditBoxHost* newHost) { host = newHost; }

uint64_t GetEditBoxState() { return editBoxState; }

CEditBox::CEditBox(CView* parent)
    : CInteractiveControl(parent),
      textBox_(CreateWidget<CTextBox>(
          GetContentView(), TextStyle{.fontSize = ScaleY(kDefaultFontSize), .verticalAlignment = Alignment::Start})) {
    // What is typed may be a login name, which is wiped as the typed text is.
    textBox_->KeepTextSecret();
    Frame().border = GetStyle().border.normal;
    Frame().fill = GetStyle().fill.normal;
    ShowFrame(true, true, true);
}

CEditBox::~CEditBox() {
    Wipe(committed_);
    Wipe(typed_);
}

void CEditBox::ApplyAttributes(Attributes attributes) {
    CControl::ApplyAttributes(attributes);
    attributes.Read(Attribute::TextAlign, textBox_->Style().verticalAlignment);
    if (const auto x = attributes.Find(Attribute::TextX)) textBox_->GetView()->SetX(*x);
    attributes.Read(Attribute::CommitOnChange, commitOnChange_);
    attributes.Read(Attribute::CommitPassword, commitPassword_);
    ApplyFont(*textBox_);
    ShowForeground(textBox_->GetView(), GetStyle().text.normal);
    AdoptViewBackground();
}

void CEditBox::SetValue(GuiValue value) {
    CControl::SetValue(std::move(value));
    SetCommitted(GetValue());
    Revert();

    const CView& text = *textBox_->GetView();
    if (text.GetAutoHeight()) GetView()->SetHeight(text.GetHeight() + 2 * GetPadY());
    if (text.GetAutoWidth()) GetView()->SetWidth(text.GetWidth() + 2 * GetPadX());
}

CView* CEditBox::GetContentContainer() { return textBox_->GetView(); }

std::optional<NumberRange> CEditBox::Range() const {
    const auto* bounds = std::get_if<NumberBounds>(&GetOptions());
    if (!bounds || !IsNumberType(GetValueType())) return std::nullopt;
    return NumberRange(*bounds, GetValueType());
}

DisplayBase CEditBox::Base() const {
    const auto* bounds = std::get_if<NumberBounds>(&GetOptions());
    return bounds ? bounds->base : DisplayBase::SignedDecimal;
}

// Without options that suit the value type there is no room, and nothing can be typed.
TextLengths CEditBox::Lengths() const {
    const GuiValueType type = GetValueType();
    if (const auto* bounds = std::get_if<NumberBounds>(&GetOptions()); bounds && IsNumberType(type)) {
        const size_t digits = std::max(CountValueDigits(bounds->minimum, bounds->base, type),
                                       CountValueDigits(bounds->maximum, bounds->base, type));
        return {.maximum = static_cast<uint16_t>(digits)};
    }
    const auto* lengths = std::get_if<TextLengths>(&GetOptions());
    return lengths && (type == GuiValueType::Text || IsPassword()) ? *lengths : TextLengths{};
}

bool CEditBox::OnAction(EngineAction action) {
    const ViewGuard guard(GetView());
    const bool editable = IsEditable();
    if (editable && action == EngineAction::Enter) return Enter();
    if (!editable || !Edit(action)) return CControl::OnAction(action);
    ShowText();
    return true;
}

// Keys that move the focus away and steps of the value are not typing: held, they stop when they are let go. Enter
// and Tab out of a box that was typed into end the typing, and what a paste or a fast typist gives behind them is
// meant for the next box. So is what follows a Tab, or the Enter that moves on from a password, out of a box left
// empty on purpose, unless the key is held; elsewhere Enter on a box not typed into commits it and stays there.
bool CEditBox::TypesWith(EngineAction action) const {
    if (!IsEditable()) return false;
    switch (action) {
        case EngineAction::Enter:
            return edited_ || (IsPassword() && !GetGuiApplication().CurrentKeyIsHeld());
        case EngineAction::Tab:
        case EngineAction::ShiftTab:
            return edited_ || !GetGuiApplication().CurrentKeyIsHeld();
        case EngineAction::Plus:
        case EngineAction::Minus:
            return TypesPlusOrMinus(action);
        case EngineAction::Backspace:
            return true;
        case EngineAction::Space:
            return IsPassword() || GetValueType() == GuiValueType::Text;
        default: {
            const KeyRecord& key = GetGuiApplication().CurrentKey();
            return key.scanCode == 0 && key.unicodeChar >= u' ';
        }
    }
}

bool CEditBox::Edit(EngineAction action) {
    switch (action) {
        case EngineAction::Left:
        case EngineAction::Right:
        case EngineAction::Up:
        case EngineAction::Down:
        case EngineAction::Tab:
            return false;
        case EngineAction::Plus:
        case EngineAction::Minus:
            return PlusOrMinus(action);
        case EngineAction::Backspace:
            return Erase();
        case EngineAction::Space:
            return TypeSpace();
        default:
            return TypeKey(action);
    }
}

void CEditBox::StartEdit() {
    if (!edited_) Notify({.event = ControlEvent::EditStarting});
    edited_ = true;
}

bool CEditBox::TypeKey(EngineAction action) {
    const KeyRecord key = GetGuiApplication().CurrentKey();
    const bool replaces = commitOnChange_ && !edited_;
    if (key.scanCode != 0 || key.unicodeChar < u' ') return false;
    if (!replaces && typed_.size() >= Lengths().maximum) return false;

    // The owner of a password hears that an edit starts before it is handed the edit's first keystroke.
    if (IsPassword()) StartEdit();
    if (const auto character = AcceptCharacter(key.unicodeChar, action)) {
        StartEdit();
        if (replaces) ReplaceSecret(typed_, {}, Lengths().maximum);
        typed_ += *character;
    }
    return true;
}

std::optional<char16_t> CEditBox::AcceptCharacter(char16_t character, EngineAction action) {
    if (IsPassword()) {
        // The owner keeps the password itself, keystroke by keystroke.
        character = Notify({.event = ControlEvent::Key, .action = action, .character = character}).character;
        if (character == 0 || character == kRefusedCharacter) return std::nullopt;
    } else if (IsNumberType(GetValueType())) {
        const bool isDigit =
            Base() == DisplayBase::Hexadecimal ? HexDigitValue(character).has_value() : IsDigit(character);
        if (!isDigit) return std::nullopt;
        character = ToUpper(character);
    }
    return character;
}

bool CEditBox::TypeSpace() {
    // A space is a character of a password like any other printable one, as the prompt that asks for it takes it.
    if (IsPassword()) return TypeKey(EngineAction::Space);
    if (GetValueType() != GuiValueType::Text || typed_.size() >= Lengths().maximum) return false;
    StartEdit();
    typed_ += u' ';
    return true;
}

bool CEditBox::Erase() {
    if (typed_.empty()) return true;
    StartEdit();
    // The owner may just have set a new value.
    if (!typed_.empty()) typed_.pop_back();
    if (IsPassword()) {
        Notify({.event = ControlEvent::Key,
                .action = EngineAction::Backspace,
                .character = GetGuiApplication().CurrentKey().unicodeChar});
    }
    return true;
}

// A number is stepped by them, unless '-' begins a negative one. Only a text that commits on change and has not been
// typed into hands them to its owner as a step. Once an edit has begun they are characters like any other, and so are
// the on-screen keyboard's, which cannot be told from the real keys and are there to be typed.
bool CEditBox::TypesPlusOrMinus(EngineAction action) const {
    if (const auto range = Range()) return action == EngineAction::Minus && typed_.empty() && range->HasNegatives();
    const bool typing = edited_ || (host && host->KeyboardIsShown());
    return IsPassword() || !commitOnChange_ || typing;
}

bool CEditBox::PlusOrMinus(EngineAction action) {
    const bool plus = action == EngineAction::Plus;
    const auto range = Range();
    if (!range) {
        if (TypesPlusOrMinus(action)) return TypeKey(action);
        const ScopedValue origin(editBoxState, editBoxState | (plus ? kEditBoxPlusKey : kEditBoxMinusKey));
        return Enter();
    }
    if (TypesPlusOrMinus(action)) {
        StartEdit();
        typed_ = u"-";
        return true;
    }
    if (committed_.empty()) return false;

    Notify({.event = ControlEvent::EditStarting});
    const uint64_t number = SetupTextToValue(committed_, GetValueType(), Base()).Number();
    SetCommitted(plus ? range->StepUp(number) : range->StepDown(number));
    Revert();
    if (commitOnChange_) Enter();
    return true;
}

bool CEditBox::Enter() {
    bool handled = true;
    if (IsPassword()) {
        // Kept first, or losing the focus would bring the old text back into an emptied box.
        edited_ = false;
        ReplaceSecret(committed_, typed_, 0);
        handled = GetView()->OfferActionToAncestors(EngineAction::Down);
    }
    Commit();
    CloseKeyboard();
    return handled;
}

void CEditBox::CommitPendingEdit() {
    if (commitOnChange_ && edited_ && IsEnabled()) Commit();
}

void CEditBox::Commit() {
    // Cleared first: a dialog that the commit opens takes the focus away, which must not commit again.
    edited_ = false;
    if (const auto range = Range()) return CommitNumber(*range);

    const TextLengths lengths = Lengths();
    if (IsPassword()) {
        if (commitPassword_) NotifyText();
    } else if (typed_.size() >= lengths.minimum && typed_.size() <= lengths.maximum) {
        NotifyText();
    } else {
        Revert();
    }
}

void CEditBox::NotifyText() {
    ReplaceSecret(committed_, typed_, 0);
    Notify({.event = ControlEvent::Activate, .value = std::u16string_view(committed_)}).value.Wipe();
}

void CEditBox::CommitNumber(const NumberRange& range) {
    const GuiValue parsed = SetupTextToValue(typed_, GetValueType(), Base());
    if (typed_ == u"-" || parsed.IsEmpty() || !range.Contains(parsed.Number())) {
        Revert();
        if (host) host->ReportInvalidRange(GetItem());
        return;
    }
    const uint64_t number = range.Snap(parsed.Number());
    SetCommitted(number);
    Revert();
    Notify({.event = ControlEvent::Activate, .value = number});
}

void CEditBox::SetCommitted(const GuiValue& value) {
    std::u16string text = SetupValueToText(value, GetValueType(), Base()).value_or(u"");
    ReplaceSecret(committed_, text, 0);
    Wipe(text);
}

void CEditBox::Revert() {
    const size_t room = Lengths().maximum;
    // A number is never cut: that would make it another number.
    ReplaceSecret(typed_, std::u16string_view(committed_).substr(0, Range() ? committed_.size() : room), room);
    edited_ = false;
    ShowText();
}

void CEditBox::ShowText() {
    // Until it is edited, a value that is too long to edit still shows in full.
    std::u16string_view text = edited_ || IsPassword() ? typed_ : committed_;
    const std::u16string masks(IsPassword() ? text.size() : 0, kMask);
    if (IsPassword()) text = masks;

    if (IsFocused()) {
        // Typing happens at the end, so that is what stays in sight of a text too long for the box.
        const TextStyle& style = textBox_->GetStyle();
        const kit2d::Font font = GetFontTable().GetFont(style.font, style.fontSize);
        const int room = GetContentView()->GetWidth() - textBox_->GetView()->GetX() - 1;
        while (text.size() > 1 && MeasureTextWidth(text, font) >= room) text.remove_prefix(1);
    }
    textBox_->SetText(text);
    textBox_->SetCaret(IsFocused() ? std::optional(textBox_->GetDisplayText().size()) : std::nullopt);
}

void CEditBox::OnClick(const PointerEvent&) {
    if (!IsEnabled()) return;
    const bool decimal = IsNumberType(GetValueType()) && Base() != DisplayBase::Hexadecimal;
    if (host) host->OpenKeyboard(decimal ? KeyboardLayout::Decimal : KeyboardLayout::Full);
    RefreshAppearance();
}

void CEditBox::OnReleasedElsewhere(const PointerEvent&) {
    if (!IsEnabled()) return;
    if (host && !host->KeyboardHoldsPointer()) CloseKeyboard();
    CommitPendingEdit();
    RefreshAppearance();
}

void CEditBox::OnFocusGained() {
    CInteractiveControl::OnFocusGained();
    ShowText();
}

void CEditBox::OnFocusLost() {
    CInteractiveControl::OnFocusLost();
    if (typed_.empty()) Revert();
    ShowText();
    CommitPendingEdit();
    CloseKeyboard();
}

void CEditBox::RefreshAppearance() {
    const ControlStyle& style = GetStyle();
    const Look look = CurrentLook();
    const Look textLook = look == Look::HoverFocused ? Look::Hover : look;
    RefreshBackground(textLook);
    ShowForeground(textBox_->GetView(), style.text[textLook]);

    // Unlike in other controls a colour of 0 is shown as transparent, but the pointer must not hide the focus.
    const auto pick = [look](const ByLook<Color>& colors) {
        return look == Look::HoverFocused && colors[look] == 0 ? colors.focused : colors[look];
    };
    if (pick(style.border) != GetFrame().border) Frame().border = pick(style.border);
    if (pick(style.fill) != GetFrame().fill) Frame().fill = pick(style.fill);
}

void CEditBox::OnWidthChanged() {
    CControl::OnWidthChanged();
    FollowContentWidth(textBox_->GetView());
}

void CEditBox::OnHeightChanged() {
    CControl::OnHeightChanged();
    FollowContentHeight(textBox_->GetView());
}

}  // namespace ovani
