// A text-mode object with a place, colours and focus, which usually shows one statement or question of a form.
#pragma once

#include <optional>

#include "engine/forms/records.h"
#include "engine/text/screen.h"
#include "engine/ui/object.h"

namespace ovani {

enum class FrameType : uint32_t { Controls = 0, Title = 1, Help = 2, KeyHelp = 3, MenuBar = 4, BottomLine = 5 };

class UiControl : public UiObject {
public:
    /// Takes a copy of the record. Unsupported for one that has no opcode or is not shown.
    virtual Status Initialize(const ControlRecord& record);

    /// Unsupported when the control cannot have the focus.
    virtual Status SetFocus(bool) { return Status::Unsupported; }
    virtual void SetDimensions(int width, int height);
    void SetPosition(int column, int row);
    /// A colour of 0 leaves that one as it is.
    void SetAttributes(TextAttribute foreground, TextAttribute background);
    void SetFrameType(FrameType type) { frameType_ = type; }

    /// The rows that the control needs inside a frame of that width, or else at its own.
    virtual int GetControlHeight(std::optional<int> /*frameWidth*/) { return 1; }

    const ControlRecord& Record() const { return record_; }
    CellArea Area() const { return area_; }
    TextAttribute Colors() const { return foreground_ | background_; }
    bool HasFocus() const { return focus_; }
    /// While this holds, the control owns the input.
    bool IsEditing() const { return editing_; }

protected:
    ControlRecord record_;
    CellArea area_;
    TextAttribute foreground_ = 0;
    TextAttribute background_ = 0;
    FrameType frameType_ = FrameType::Controls;
    bool focus_ = false;
    bool editing_ = false;
};

/// Counts the timer actions between two refreshes of a control.
class RefreshCountdown {
public:
    /// An interval of 0 is never due.
    explicit RefreshCountdown(uint8_t interval = 0) : interval_(interval), remaining_(interval) {}

    /// Whether the refresh is due with this timer action.
    bool Tick();

private:
    uint8_t interval_;
    uint8_t remaining_;
};

}  // namespace ovani
