// A popup in which one line of text is typed. The text may be a password, so no copy of it is left in memory.
#pragma once

#include <string>

#include "engine/ui/popup.h"
#include "include/engine_action.h"
#include "include/key_record.h"

namespace ovani {

/// Reports `ui::TextChanged` for Enter and `ui::Cancelled` for Esc, which also undoes the edit. What the box covered
/// comes back when it is destroyed.
class UiEditBox : public UiPopup {
public:
    ~UiEditBox() override;

    /// Opens the box with the question's prompt and maximum length.
    Status Initialize(const ControlRecord& record) override;
    /// The same under another title.
    Status Initialize(const ControlRecord& record, std::u16string title);

    Status Draw() override;
    Status HandleAction(UiAction& action) override;

    void SetMasked(bool masked) { masked_ = masked; }
    /// Cut to the maximum length, as soon as that is known.
    void SetText(std::u16string_view text);
    const std::u16string& Text() const { return text_; }

    /// Where the next character will go, as of the last drawing.
    CellPosition Cursor() const { return cursor_; }

protected:
    void SetMaximumLength(size_t length);
    /// The text, or its mask.
    std::u16string ShownText() const;

    CellPosition cursor_;

private:
    void DrawTitle(int row) override;
    EngineAction Interpret(const UiAction& action) const;
    void Type(const KeyRecord& key);
    void BeginEdit();

    std::optional<size_t> maximumLength_;
    int titleRows_ = 1;
    bool masked_ = false;
    std::u16string text_;
    std::u16string savedText_;  // as it was before the first change
    ScreenSnapshot covered_;
};

}  // namespace ovani
