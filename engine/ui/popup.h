// A window in the middle of the text screen, with border, shadow and title: the base of all boxes.
#pragma once

#include <string>

#include "engine/ui/control.h"

namespace ovani {

class UiPopup : public UiControl {
public:
    /// Starts with the popup colours of the current scheme.
    UiPopup();

    /// Centres the popup, and draws its frame and title.
    Status Draw() override;
    Status SetFocus(bool focus) override;

    void SetTitle(std::u16string title) { title_ = std::move(title); }

protected:
    /// Border and one blank on either side.
    static constexpr int kSideMargins = 4;

    virtual void DrawTitle(int row);
    /// Between blanks, centred, and cut to what the frame holds.
    void DrawTitleLine(std::u16string_view text, int row);

    std::u16string title_;
    /// With a footer the popup has three compartments: the title above the body, and these lines below it.
    std::u16string footer_;

private:
    void DrawCompartments();
};

}  // namespace ovani
