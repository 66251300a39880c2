#include "engine/ui/edit_box.h"

#include <algorithm>

#include "engine/core/hooks.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/hii/strings.h"
#include "engine/input/keys.h"
#include "engine/text/color_sequence.h"
#include "engine/text/draw.h"
#include "engine/text/layout.h"
#include "engine/ui/action.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

constexpr char16_t kMaskCharacter = u'*';
constexpr int kScreenMargins = 10;
constexpr size_t kLengthLimit = 0xFFFF;

// Gives `secret` room for `capacity` characters, so that it never moves and leaves a copy behind.
void AssignSecret(std::u16string& secret, std::u16string_view text, size_t capacity) {
    std::u16string fresh;
    fresh.reserve(capacity);
    fresh.assign(text.substr(0, capacity));
    Wipe(secret);
    secret.reserve(capacity);
    secret.assign(fresh);
    Wipe(fresh);
}

}  // namespace

UiEditBox::~UiEditBox() {
    Wipe(text_);
    Wipe(savedText_);
    ScreenSnapshotRestore(std::move(covered_));
}

Status UiEditBox::Initialize(const ControlRecord& record) {
    return Initialize(record, GetString(record.handle, IfrPromptToken(record.opcode)));
}

Status UiEditBox::Initialize(const ControlRecord& record, std::u16string title) {
    RETURN_IF_FAILED(UiPopup::Initialize(record));
    title_ = record.opcode.Is(efi::IfrOp::String) ? StripColorSequences(title) : std::move(title);
    const int maximum = static_cast<int>(std::min<uint64_t>(IfrMaximum(record.opcode), kLengthLimit));
    SetMaximumLength(maximum);

    const int wanted = std::max(TextCells(title_), maximum) + kSideMargins;
    const int width = std::min(wanted, ScreenColumns() - kScreenMargins);
    titleRows_ = (wanted + width - 1) / width;
    SetDimensions(width, std::min(titleRows_ + maximum / width + 2, ScreenRows() - 2));
    titleRows_ = std::min(titleRows_, area_.height / 2);
    covered_ = ScreenSnapshotSave();
    return Status::Success;
}

void UiEditBox::SetMaximumLength(size_t length) {
    maximumLength_ = length;
    SetText(text_);
}

void UiEditBox::SetText(std::u16string_view text) { AssignSecret(text_, text, maximumLength_.value_or(text.size())); }

std::u16string UiEditBox::ShownText() const { return masked_ ? std::u16string(text_.size(), kMaskCharacter) : text_; }

void UiEditBox::DrawTitle(int row) {
    ScreenWriteWrapped({area_.column + 2, row, area_.width - 3, titleRows_}, title_, kKeepAttribute);
}

Status UiEditBox::Draw() {
    UiPopup::Draw();
    const CellArea field{area_.column + 1, area_.row + titleRows_, area_.width - 2, area_.height - titleRows_ - 1};
    const std::vector<std::u16string> lines = WrapText(ShownText(), field.width);

    // When the lines do not all fit, the last ones are shown: that is where the user types.
    cursor_ = {field.column, field.row};
    int row = field.row;
    for (size_t line = std::max(static_cast<int>(lines.size()) - field.height, 0); line < lines.size(); ++line, ++row) {
        ScreenWriteText(field.column, row, lines[line], Colors());
        cursor_ = {field.column + TextCells(lines[line]), row};
    }
    if (cursor_.column == field.Right() && row < field.Bottom()) cursor_ = {field.column, row};
    return Status::Success;
}

EngineAction UiEditBox::Interpret(const UiAction& action) const {
    const EngineAction meaning = action.Meaning();
    const bool clicked = action.Mouse() && (meaning == EngineAction::PointerClick || meaning == EngineAction::Enter);
    const CellArea reach{area_.column, area_.row, area_.width + 1, area_.height + 1};
    return clicked && !reach.Contains(action.Mouse()->cell) ? EngineAction::Escape : meaning;
}

Status UiEditBox::HandleAction(UiAction& action) {
    if (!action.Key() && !action.Mouse()) return Status::Unsupported;
    switch (Interpret(action)) {
        case EngineAction::Left:
        case EngineAction::Right:
        case EngineAction::Up:
        case EngineAction::Down:
        case EngineAction::Tab:
            break;
        case EngineAction::Enter:
            Report(
                ui::TextChanged{record_.variable, IfrQuestionOffset(record_), IfrStorageWidth(record_.opcode), text_});
            editing_ = false;
            break;
        case EngineAction::Backspace:
            if (text_.empty()) break;
            BeginEdit();
            text_.pop_back();
            break;
        case EngineAction::Escape:
            if (editing_) SetText(savedText_);
            Report(ui::Cancelled{});
            editing_ = false;
            break;
        default:
            if (action.Key()) Type(*action.Key());
            break;
    }
    return Draw();
}

void UiEditBox::Type(const KeyRecord& key) {
    const char16_t character = key.unicodeChar;
    if ((character == 0 || character == efi::kCharCarriageReturn) && IsStateReport(key)) return;

    // A password has to be typeable again on any keyboard layout.
    const bool allowed = character >= u' ' && (!masked_ || character <= u'~');
    if (!allowed || text_.size() >= maximumLength_.value_or(0)) {
        HookCallAll(hook::kUnhandledEditKey);
        return;
    }
    BeginEdit();
    text_ += character;
}

void UiEditBox::BeginEdit() {
    if (!editing_) AssignSecret(savedText_, text_, text_.size());
    editing_ = true;
}

}  // namespace ovani
