// The editors of a date and of a time. Closed, one shows its value as a line of text. Enter opens it in place: three
// number fields, each between a plus and a minus button, over Set and Cancel. It grows downwards as it opens, and the
// list around it scrolls to show it whole; closing takes that scroll back, unless the list was scrolled meanwhile. The
// value changes only on Set or Enter.
//
// The owner hears SuspendRefresh on opening and ResumeRefresh on closing. Before that, Activate brings the new value,
// or no value for Cancel.
#pragma once

#include <array>

#include "gui/controls/control.h"

namespace ovani {

class CButton;
class CFlowLayout;

class CDateTimeEditor : public CInteractiveControl {
public:
    bool IsOpen() const { return open_; }

    void ApplyAttributes(Attributes attributes) override;
    void SetValue(GuiValue value) override;
    CView* GetContentContainer() override;
    void RefreshAppearance() override;

    bool PaintsContent() const override { return ShowsFrame(); }
    bool OnAction(EngineAction action) override;
    void OnReleasedElsewhere(const PointerEvent& event) override;
    void OnClick(const PointerEvent&) override {}
    void OnPointerMove(const PointerEvent&) override {}
    void OnPointerLeave(const PointerEvent&) override {}
    void OnWidthChanged() override;

protected:
    static constexpr size_t kFieldCount = 3;
    using Numbers = std::array<int, kFieldCount>;

    struct FieldRule {
        int minimum;
        int maximum;
        const char16_t* format;
    };

    explicit CDateTimeEditor(CView* parent);

    // The range of one field may depend on the others.
    virtual FieldRule RuleOf(size_t field, const Numbers& numbers) const = 0;
    virtual Numbers Read(const efi::Time& time) const = 0;
    virtual void Write(const Numbers& numbers, efi::Time& time) const = 0;

private:
    CButton* AddButton(std::function<void()> pressed);
    void StyleButtons(Attributes attributes);
    void SizePopup();

    bool Open();
    void ShowWhole();
    void Close();
    void Commit();
    void Cancel();
    void FitHeight();

    void FocusField(size_t field);
    void Step(size_t field, bool up);
    void ShowField(size_t field);
    std::array<CView*, kFieldCount> FieldViews() const;

    CTextBox* const valueText_;
    CView* const popup_;
    CFlowLayout* const layout_;
    std::array<CButton*, kFieldCount> plusButtons_{};
    std::array<CTextBox*, kFieldCount> fields_{};
    std::array<CButton*, kFieldCount> minusButtons_{};
    CButton* setButton_ = nullptr;
    CButton* cancelButton_ = nullptr;

    std::optional<int> fieldWidth_;
    std::optional<int> fieldHeight_;
    Numbers numbers_{};
    size_t focusedField_ = 0;
    bool open_ = false;
    // How far the list around was scrolled before the opening showed the editor, and after.
    struct OpeningScroll {
        int before;
        int after;
    };
    std::optional<OpeningScroll> openingScroll_;
};

// Day, month and year.
class CDateEditor final : public CDateTimeEditor {
public:
    explicit CDateEditor(CView* parent) : CDateTimeEditor(parent) {}

private:
    FieldRule RuleOf(size_t field, const Numbers& numbers) const override;
    Numbers Read(const efi::Time& time) const override { return {time.day, time.month, time.year}; }
    void Write(const Numbers& numbers, efi::Time& time) const override;
};

// Hour, minute and second.
class CTimeEditor final : public CDateTimeEditor {
public:
    explicit CTimeEditor(CView* parent) : CDateTimeEditor(parent) {}

private:
    FieldRule RuleOf(size_t field, const Numbers& numbers) const override;
    Numbers Read(const efi::Time& time) const override { return {time.hour, time.minute, time.second}; }
    void Write(const Numbers& numbers, efi::Time& time) const override;
};

}  // namespace ovani
