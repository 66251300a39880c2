/*
 * Lays out six edit boxes over one shared time and writes that time to the real-time clock. The
 * root item, a DateTimeDialog, owns the time; each FieldBox finds it through the tree and reads or
 * changes a single field. While the dialog is live, every tick reloads the time from the clock.
 * Starting an edit ends that for as long as the dialog exists, and Save then writes the time as
 * edited.
 */
#include "setupui/dialogs/date_time_dialog.h"

#include "engine/hii/strings.h"
#include "platform/base/format.h"
#include "platform/base/services.h"
#include "setupui/dialogs/dialog_rows.h"
#include "setupui/dialogs/message_box.h"
#include "setupui/dialogs/modal.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/board_fields.h"
#include "strings/dialogs.h"
#include "strings/messages.h"

namespace ovani {
namespace {

using enum Attribute;

class DateTimeDialog final : public BoardItem {
public:
    // Reads the clock at once, so that the boxes need not wait for the first tick. The member
    // initializers have run by then, so `live_` is already true.
    explicit DateTimeDialog(const PageRow& row) : BoardItem(row) { FollowClock(); }

    // The cast is unchecked: it holds only for items in a tree whose root is a DateTimeDialog, as
    // the first of kRows makes it.
    static DateTimeDialog& Around(const BoardItem& item) {
        return static_cast<DateTimeDialog&>(item.Node().Root().Item());
    }

    const efi::Time& Time() const { return time_; }
    // Stops all six fields together; otherwise the next tick would overwrite what is being typed.
    void StopFollowingClock() { live_ = false; }

    void Set(TimeField field, uint64_t value) {
        // The refresh starts at the root, not at the edited box, because the bounds of each field
        // are worked out from the whole time.
        SetTimeField(time_, field, value);
        RefreshAndSync(Node());
    }

    void Save() {
        // Without an edit this takes the current time, so that saving does not put the clock back
        // to the last tick; after an edit it changes nothing.
        FollowClock();
        const Status status = Runtime().SetTime(&time_);
        // Only success closes the dialog. After a failure it stays open behind the message, with
        // the edited time kept.
        if (Succeeded(status)) return ClosePopup();
        ShowGuiMessageBoxText(str::kError, Format(GetString(str::kClockNotSet), status));
    }

    void OnTick() override {
        if (!live_) return;
        FollowClock();
        RefreshAndSync(Node());
    }

private:
    void FollowClock() {
        // Read into a local, so that a failed call leaves the last good time in place.
        efi::Time now{};
        if (live_ && Succeeded(Runtime().GetTime(&now, nullptr))) time_ = now;
    }

    // A clock that cannot be read may still be set.
    efi::Time time_{.year = 2000, .month = 1, .day = 1};
    bool live_ = true;
};

/// Its row's tag is the field.
class FieldBox final : public BoardItem {
public:
    using BoardItem::BoardItem;

    GuiValue GetNodeText() override { return GetTimeField(Dialog().Time(), Field()); }
    OptionSet BuildOptionSet() override { return TimeFieldBounds(Dialog().Time(), Field()); }
    // Comes before any value is committed, so Set always works on a time that has stopped.
    void OnEditStarting() override { Dialog().StopFollowingClock(); }

    void OnActivate(const GuiValue& value) override {
        Node().Raise(UpdateLevel::Text);  // what was typed may be limited to the value that the field had
        Dialog().Set(Field(), value.Number());
    }

private:
    DateTimeDialog& Dialog() const { return DateTimeDialog::Around(*this); }
    TimeField Field() const { return static_cast<TimeField>(Tag()); }
};

constexpr int kTop = 216;
constexpr int kDateTop = 340;
constexpr int kTimeTop = 425;
constexpr int kBoxWidth = 80;
constexpr int kBoxHeight = 42;
constexpr int kGap = 28;

constexpr Style kCaption{&theme::kNote};
constexpr Style kBox{&theme::kEditBox, {{FontSize, theme::kTitleSize}, {CommitOnChange, true}}};
constexpr Style kMark{&theme::kBodyText, {{FontSize, theme::kFigureSize}, {TextAlign, theme::kAlignCentre}}};

// Columns are 108 apart, a box and a gap: 364, 472 and 580.
constexpr int ColumnLeft(int column) { return 364 + column * (kBoxWidth + kGap); }

constexpr PageRow Caption(int column, int top, efi::StringId text) {
    return {.control = GuiControlType::Label,
            .box = {ColumnLeft(column), top - 20, kBoxWidth + kGap},
            .style = {&kCaption},
            .text = text};
}

constexpr PageRow Field(int column, int top, TimeField field) {
    return {.control = GuiControlType::EditBox,
            .box = {ColumnLeft(column), top, kBoxWidth, kBoxHeight},
            .style = {&kBox},
            .valueType = GuiValueType::Signed16,
            .tag = static_cast<uint32_t>(field),
            .item = MakeItem<FieldBox>};
}

// Fills the gap between two boxes: after column 0 the mark runs from 444 to 472, where the next
// box begins.
constexpr PageRow MarkAfter(int column, int top, efi::StringId text) {
    return {.control = GuiControlType::Label,
            .box = {ColumnLeft(column) + kBoxWidth, top + 3, kGap},
            .style = {&kMark},
            .text = text};
}

constexpr PageRow kRows[] = {
    DialogRoot(ClosePopup, MakeItem<DateTimeDialog>),
    kDialogShade,
    DialogBand(351, kTop),
    DialogEdge(kTop),
    DialogTitle(225, str::kDateTimeTitle, kTop),
    {.control = GuiControlType::Label,
     .box = {225, 266, 574},
     .style = {&theme::kBodyText},
     .text = str::kDateTimeHint},

    Caption(0, kDateTop, str::kMonth),
    Field(0, kDateTop, TimeField::Month),
    MarkAfter(0, kDateTop, str::kDateMark),
    Caption(1, kDateTop, str::kDay),
    Field(1, kDateTop, TimeField::Day),
    MarkAfter(1, kDateTop, str::kDateMark),
    Caption(2, kDateTop, str::kYear),
    Field(2, kDateTop, TimeField::Year),

    Caption(0, kTimeTop, str::kHour),
    Field(0, kTimeTop, TimeField::Hour),
    MarkAfter(0, kTimeTop, str::kTimeMark),
    Caption(1, kTimeTop, str::kMinute),
    Field(1, kTimeTop, TimeField::Minute),
    MarkAfter(1, kTimeTop, str::kTimeMark),
    Caption(2, kTimeTop, str::kSecond),
    Field(2, kTimeTop, TimeField::Second),

    DialogButton(520, 522, str::kSaveDateTime, [](BoardItem& button) { DateTimeDialog::Around(button).Save(); }),
    DialogButton(660, 522, str::kCancel, ClosePopup),
};

}  // namespace

// Each call builds a new page, so a reopened dialog follows the clock again and keeps nothing of
// an edit that was cancelled.
void OpenDateTimeDialog() { ShowPopup(BuildPage(kRows)); }

}  // namespace ovani
