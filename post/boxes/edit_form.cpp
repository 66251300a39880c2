// The edit box of the POST services: a popup with a labelled field on each row.
#include <algorithm>
#include <deque>

#include "engine/hii/strings.h"
#include "engine/text/draw.h"
#include "engine/text/layout.h"
#include "engine/ui/action.h"
#include "engine/ui/application_host.h"
#include "engine/ui/edit_box.h"
#include "platform/base/events.h"
#include "platform/base/strings.h"
#include "post/boxes/boxes.h"

namespace ovani {
namespace {

constexpr int kFormMargins = 12;
constexpr int kTitleMargins = 8;
constexpr int kFieldIndent = 6;
constexpr int kLabelGap = 2;

// An edit box without a window of its own: "Label [text    ]".
class FormField : public UiEditBox {
public:
    FormField(std::u16string label, const PostEditField& field) : label_(std::move(label)) {
        SetDimensions(field.maximumLength, 1);
        SetMasked(field.masked != 0);
        SetMaximumLength(field.maximumLength);
        SetText({field.text, std::find(field.text, field.text + field.maximumLength, u'\0')});
    }

    int LabelCells() const { return TextCells(label_); }
    TextAttribute FieldColors() const { return focus_ ? kHighlightAttribute : Colors(); }

    Status Draw() override {
        ScreenWriteText(area_.column - kLabelGap - LabelCells(), area_.row, label_, Colors());
        ScreenWriteChar(area_.column - 1, area_.row, u'[', Colors());
        ScreenWriteChar(area_.Right(), area_.row, u']', Colors());
        ScreenWriteRepeated(area_.column, area_.row, area_.width, u' ', FieldColors());
        const std::u16string shown(FitText(ShownText(), area_.width));
        ScreenWriteText(area_.column, area_.row, shown, FieldColors());
        cursor_ = {area_.column + TextCells(shown), area_.row};
        return Status::Success;
    }

private:
    std::u16string label_;
};

class EditForm : public UiPopup {
public:
    EditForm(efi::HiiHandle strings, std::u16string title, std::span<PostEditField> requests, PostEditFilter filter)
        : requests_(requests), filter_(filter) {
        title_ = std::move(title);
        for (const PostEditField& request : requests) fields_.emplace_back(GetString(strings, request.label), request);
        Layout();
    }

    bool FitsScreen() const { return area_.width <= ScreenColumns() - 2 && area_.height <= ScreenRows() - 2; }

    Status Draw() override {
        UiPopup::Draw();
        for (size_t i = 0; i < fields_.size(); ++i) {
            fields_[i].SetPosition(area_.column + fieldColumn_, area_.row + 1 + static_cast<int>(i));
            fields_[i].SetFocus(i == focused_);
            fields_[i].Draw();
        }
        ScreenFlush();
        ScreenShowCursor(fields_[focused_].Cursor(), fields_[focused_].FieldColors());
        return Status::Success;
    }

    // Success when the user accepts, Aborted when they cancel.
    Status Run() {
        UiAction action;
        for (Draw();; action.ClearAction()) {
            if (!action.GetAction() || !action.Key()) continue;
            const EngineAction meaning = action.Meaning();
            if (meaning == EngineAction::Escape) return Status::Aborted;
            if (meaning == EngineAction::Enter && focused_ + 1 == fields_.size()) break;
            MoveFocus(meaning);
            if (Admits(action.Key()->unicodeChar)) fields_[focused_].HandleAction(action);
            Draw();
        }
        for (size_t i = 0; i < fields_.size(); ++i) {
            CopyText({requests_[i].text, requests_[i].maximumLength + 1u}, fields_[i].Text());
        }
        return Status::Success;
    }

private:
    void Layout() {
        int labelCells = 0;
        int fieldCells = 0;
        for (const FormField& field : fields_) {
            labelCells = std::max(labelCells, field.LabelCells());
            fieldCells = std::max(fieldCells, field.Area().width);
        }
        int width = labelCells + fieldCells + kFormMargins;
        fieldColumn_ = labelCells + kFieldIndent;
        if (TextCells(title_) > width) {
            width = TextCells(title_) + kTitleMargins;
            fieldColumn_ = labelCells + (width - fieldCells - labelCells - kLabelGap) / 2;
        }
        SetDimensions(width, static_cast<int>(fields_.size()) + 2);
    }

    void MoveFocus(EngineAction meaning) {
        const size_t last = fields_.size() - 1;
        switch (meaning) {
            case EngineAction::Up:
                if (focused_ > 0) --focused_;
                break;
            case EngineAction::Down:
            case EngineAction::Tab:
            case EngineAction::Enter:
                if (focused_ < last) ++focused_;
                break;
            case EngineAction::Home:
                focused_ = 0;
                break;
            case EngineAction::End:
                focused_ = last;
                break;
            default:
                break;
        }
    }

    // Keys that type nothing always pass.
    bool Admits(char16_t character) const {
        if (character < u' ') return true;
        switch (requests_[focused_].characters) {
            case CharacterClass::Digits:
                return IsDigit(character);
            case CharacterClass::Letters:
                return IsLetter(character);
            case CharacterClass::LettersAndDigits:
                return IsLetter(character) || IsDigit(character);
            case CharacterClass::Filtered:
                return !filter_ ||
                       filter_(static_cast<uint16_t>(focused_), character, fields_[focused_].Text().c_str());
            default:
                return true;
        }
    }

    std::span<PostEditField> requests_;
    PostEditFilter filter_;
    std::deque<FormField> fields_;
    size_t focused_ = 0;
    int fieldColumn_ = 0;  // from the form's left edge
};

}  // namespace

Status PostEditBoxText(efi::HiiHandle strings, StringId title, PostEditField* fields, uint16_t fieldCount,
                       PostEditFilter filter) {
    if (!strings || title == kInvalidStringId) return Status::Unsupported;
    std::optional<std::u16string> titleText = HiiGetString(strings, title);
    if (!titleText) return Status::Unsupported;
    const auto isUnusable = [](const PostEditField& field) { return !field.text || field.maximumLength == 0; };
    if (!fields || fieldCount == 0 || std::any_of(fields, fields + fieldCount, isUnusable)) {
        return Status::InvalidParameter;
    }
    if (fieldCount > ScreenRows()) return Status::Unsupported;

    const ApplicationTpl applicationLevel;
    EditForm form(strings, std::move(*titleText), {fields, fieldCount}, filter);
    if (!form.FitsScreen()) return Status::Unsupported;

    CloseInfoBox();
    ScreenSnapshot covered = ScreenSnapshotSave();
    const Status status = form.Run();
    ScreenHideCursor();
    ScreenSnapshotRestore(std::move(covered));
    if (UiApplicationHost* application = CurrentUiApplication()) application->RequestRedraw();
    return status;
}

}  // namespace ovani
