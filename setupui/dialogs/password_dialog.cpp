#include "setupui/dialogs/password_dialog.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/forms/ifr_accessors.h"
#include "engine/forms/records.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_values.h"
#include "engine/variables/cache.h"
#include "include/engine_variable_index.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "setupui/dialogs/dialog_rows.h"
#include "setupui/dialogs/message_box.h"
#include "setupui/dialogs/modal.h"
#include "setupui/session/features.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"
#include "strings/dialogs.h"
#include "strings/messages.h"
#include "strings/post.h"
#include "strings/text_setup.h"

namespace ovani {
namespace {

enum : NodeId { kCurrentRow = 1, kCurrentField, kNewField, kConfirmField };

enum class Outcome { Stored, AskToClear, Invalid, WrongCurrent, Unchanged };

constexpr char16_t kMask = u'*';

bool IsDriveQuestion(const ControlRecord& question) { return question.variable == var::kDriveSecurity; }

// The setup's own passwords and those of drives do not tell upper from lower case.
bool IgnoresCase(const ControlRecord& question) {
    return question.variable == var::kPasswords || IsDriveQuestion(question);
}

/// The root, which knows the question.
class PasswordDialog final : public BoardItem {
public:
    using BoardItem::BoardItem;

    static PasswordDialog& Around(const BoardItem& item) {
        return static_cast<PasswordDialog&>(item.Node().Root().Item());
    }

    ControlRecord* question = nullptr;
    bool currentRequired = false;
};

/// Keeps what is typed; the edit box is given only the mask. The text is wiped when the page goes.
class PasswordField final : public BoardItem {
public:
    using BoardItem::BoardItem;
    ~PasswordField() override { Wipe(text_); }

    /// The typed text, in capitals for a question that ignores case.
    std::u16string Take(const ControlRecord& question) {
        std::u16string text = text_;
        Wipe(text_);
        if (IgnoresCase(question)) {
            std::transform(text.begin(), text.end(), text.begin(), [](char16_t c) {
                return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
            });
        }
        return text;
    }

    void OnKey(ControlNotification& key) override {
        key.handled = true;
        if (key.action == EngineAction::Backspace) {
            if (!text_.empty()) {
                text_.back() = u'\0';
                text_.pop_back();
            }
            return;
        }
        const ControlRecord* question = PasswordDialog::Around(*this).question;
        const size_t room = question ? FieldOf(*question).width / sizeof(char16_t) : 0;
        const bool printable = key.character >= u' ' && key.character <= u'~';
        if (!printable || text_.size() >= room) {
            key.character = 0;
            return;
        }
        // Room for the whole password from the first key, so that no shorter copy is left behind as it grows.
        if (text_.capacity() < room) text_.reserve(room);
        text_.push_back(key.character);
        key.character = kMask;
    }

private:
    std::u16string text_;
};

void OnPasswordOk(BoardItem& button);

constexpr int kLabelLeft = 250;
constexpr int kFieldLeft = 470;
constexpr int kLabelWidth = 210;

constexpr Style kField{&theme::kEditBox};

constexpr PageRow Label(int top, efi::StringId text) {
    return {.control = GuiControlType::Label,
            .box = {kLabelLeft, top + 6, kLabelWidth},
            .style = {&theme::kBodyText},
            .text = text};
}

constexpr PageRow Field(NodeId id, int top, NodeId parent = 0) {
    return {.id = id,
            .parent = parent,
            .control = GuiControlType::EditBox,
            .box = {kFieldLeft, top, 300, 32},
            .style = {&kField},
            .valueType = GuiValueType::Password,
            .item = MakeItem<PasswordField>};
}

// Without a current password the band closes up over its row and stays centred: the rows above the gap move down by
// half of it, those below up by the other half.
constexpr int kCurrentRowHeight = 50;

constexpr std::array<PageRow, 14> MakeRows(bool withCurrent) {
    const int above = withCurrent ? 0 : kCurrentRowHeight / 2;
    const int below = withCurrent ? 0 : -kCurrentRowHeight / 2;
    return {
        DialogRoot(ClosePopup, MakeItem<PasswordDialog>),
        kDialogShade,
        DialogBand(withCurrent ? 350 : 350 - kCurrentRowHeight, kDialogTop + above),
        DialogEdge(kDialogTop + above),
        DialogTitle(225, str::kEnterPassword, kDialogTop + above),
        {.id = kCurrentRow, .control = GuiControlType::Page, .box = {0, 330, kDesignWidth, 40}},
        {.parent = kCurrentRow,
         .control = GuiControlType::Label,
         .box = {kLabelLeft, 6, kLabelWidth},
         .style = {&theme::kBodyText},
         .text = str::kEnterCurrentPassword},
        Field(kCurrentField, 0, kCurrentRow),
        Label(390 + below, str::kCreateNewPassword),
        Field(kNewField, 390 + below),
        Label(440 + below, str::kConfirmNewPassword),
        Field(kConfirmField, 440 + below),
        DialogButton(520, 534 + below, str::kOk, OnPasswordOk),
        DialogButton(660, 534 + below, str::kCancel, ClosePopup),
    };
}

constexpr auto kRowsWithCurrent = MakeRows(true);
constexpr auto kRowsWithoutCurrent = MakeRows(false);

bool HasPassword(const ControlRecord& question) {
    if (IsDriveQuestion(question)) return Features().drivePasswordSet(question);
    const QuestionField field = FieldOf(question);
    Bytes stored(field.width);
    const bool set = Succeeded(VariableFieldGet(field.variable, field.offset, stored)) &&
                     std::any_of(stored.begin(), stored.end(), [](uint8_t byte) { return byte != 0; });
    Wipe(stored);
    return set;
}

Bytes StoredForm(const ControlRecord& question, std::u16string_view text) {
    const size_t width = FieldOf(question).width;
    if (IsEnginePasswordQuestion(question)) return EncodePassword(text, width);
    Bytes bytes(width);
    CopyBytes(bytes, BytesOfElements(text));
    return bytes;
}

bool IsCurrentPassword(const ControlRecord& question, std::u16string_view typed) {
    if (IsDriveQuestion(question)) return Features().verifyDrivePassword(question, typed);
    const QuestionField field = FieldOf(question);
    Bytes stored(field.width);
    Bytes given = StoredForm(question, typed);
    const bool same = Succeeded(VariableFieldGet(field.variable, field.offset, stored)) && stored == given;
    Wipe(stored);
    Wipe(given);
    return same;
}

// An empty text clears the password. A driver that refuses gets its old value back from the engine.
Status StorePassword(const ControlRecord& question, std::u16string_view text) {
    if (IsDriveQuestion(question)) {
        return Features().setDrivePassword ? Features().setDrivePassword(question, text) : Status::Unsupported;
    }
    StashCallbackString(&question, text);
    Bytes value = StoredForm(question, text);
    const Status status = ChangeControlValue(question, value);
    Wipe(value);
    StashCallbackString(nullptr);
    return status;
}

bool WithinLimits(const ControlRecord& question, std::u16string_view text) {
    return text.size() >= IfrMinimum(question.opcode) && text.size() <= IfrMaximum(question.opcode);
}

Outcome Decide(const ControlRecord& question, bool currentRequired, std::u16string current, std::u16string typed,
               std::u16string confirmed, std::u16string& toStore) {
    Outcome outcome = Outcome::Stored;
    if (!current.empty() && !IsCurrentPassword(question, current)) {
        outcome = Outcome::WrongCurrent;
    } else if (current.empty() && currentRequired) {
        outcome = Outcome::Invalid;
    } else if (current.empty() && typed.empty() && confirmed.empty()) {
        outcome = Outcome::Unchanged;  // nor is a drive asked to remove a password that it does not have
    } else if (typed.empty() && confirmed.empty() && !IsDriveQuestion(question)) {
        outcome = Outcome::AskToClear;
    } else if (!WithinLimits(question, typed) || typed != confirmed) {
        outcome = Outcome::Invalid;
    } else {
        toStore = std::move(confirmed);
    }
    Wipe(current);
    Wipe(typed);
    Wipe(confirmed);
    return outcome;
}

void ShowStored(const ControlRecord& question, std::u16string_view text) {
    const Status status = StorePassword(question, text);
    ClosePopup();
    if (Failed(status)) ShowGuiMessageBoxText(str::kError, Format(GetString(str::kPasswordNotChanged), status));
    if (ItemNode* page = ShownPage()) RefreshAndSync(*page);
}

void OfferRetry(ControlRecord& question, StringId text) {
    ShowConfirmation(
        {.title = str::kError, .text = text}, [&question] { OpenPasswordDialog(question); }, nullptr);
}

void OnPasswordOk(BoardItem& button) {
    PasswordDialog& dialog = PasswordDialog::Around(button);
    if (!dialog.question) return;
    ControlRecord& question = *dialog.question;
    const ItemNode& page = dialog.Node();
    const auto take = [&](NodeId id) {
        ItemNode* field = FindNodeById(page, id);  // the current password's is left out when there is none
        return field ? static_cast<PasswordField&>(field->Item()).Take(question) : std::u16string();
    };

    std::u16string toStore;
    switch (
        Decide(question, dialog.currentRequired, take(kCurrentField), take(kNewField), take(kConfirmField), toStore)) {
        case Outcome::Stored:
            ShowStored(question, toStore);
            Wipe(toStore);
            return;
        case Outcome::AskToClear:
            return ShowConfirmation(
                {.title = str::kWarning, .text = str::kAskClearOldPassword}, [&question] { ShowStored(question, u""); },
                nullptr);
        case Outcome::Invalid:
            return OfferRetry(question, str::kInvalidPassword);
        case Outcome::WrongCurrent:
            return OfferRetry(question, str::kInvalidCurrentPassword);
        case Outcome::Unchanged:
            return ClosePopup();
    }
}

}  // namespace

void OpenPasswordDialog(ControlRecord& question) {
    const bool currentRequired = HasPassword(question);
    const NodeId omitted[] = {kCurrentRow};
    ItemNode& page = currentRequired ? BuildPage(kRowsWithCurrent, {}) : BuildPage(kRowsWithoutCurrent, omitted);
    page.hidesKeyboard = true;
    auto& dialog = static_cast<PasswordDialog&>(page.Item());
    dialog.question = &question;
    dialog.currentRequired = currentRequired;
    // The fields take as many characters as the question stores; their own texts are only the mask.
    const auto room = static_cast<uint16_t>(FieldOf(question).width / sizeof(char16_t));
    for (const NodeId field : {kCurrentField, kNewField, kConfirmField}) {
        if (ItemNode* node = FindNodeById(page, field))
            node->Item().AsBoardItem()->SetOptions(TextLengths{.maximum = room});
    }
    ShowPopup(page, FindNodeById(page, currentRequired ? kCurrentField : kNewField));
}

}  // namespace ovani
