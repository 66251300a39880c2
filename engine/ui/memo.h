// A block of wrapped text: a subtitle, the help of a text-mode page, or the message of a box.
#pragma once

#include <string>

#include "engine/text/draw.h"
#include "engine/ui/control.h"
#include "include/engine_action.h"

namespace ovani {

class UiMemo : public UiControl {
public:
    /// Shows the title of the record's opcode, read anew at each drawing, unless `SetText` gives a text.
    Status Initialize(const ControlRecord& record) override;
    void SetText(std::u16string text) { text_ = std::move(text); }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

    Status Draw() override;
    /// Consumes only the timer action at which a refresh is due. In a help frame, K and M scroll.
    Status HandleAction(UiAction& action) override;
    int GetControlHeight(std::optional<int> frameWidth) override;

private:
    std::u16string Text() const;
    void Scroll(EngineAction direction);

    std::optional<std::u16string> text_;
    TextAlignment alignment_ = TextAlignment::Left;
    int firstVisibleLine_ = 0;
    RefreshCountdown refresh_;
};

}  // namespace ovani
