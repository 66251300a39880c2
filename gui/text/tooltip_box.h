// The white box with black text that is shown next to the pointer. It starts hidden.
#pragma once

#include <string_view>

#include "gui/view/gui_object.h"

namespace ovani {

class CTextBox;

class CTooltipBox final : public CGuiObject {
public:
    explicit CTooltipBox(CView* parent);

    // The text wraps at the box's width, and the box takes the height that it needs.
    void SetText(std::u16string_view text);

    void OnWidthChanged() override;
    bool PaintsContent() const override { return false; }

private:
    CTextBox* text_;
};

}  // namespace ovani
