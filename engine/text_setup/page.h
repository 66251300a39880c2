// One engine page on the text screen: its six frames, drawn and fed in the order of the frame layout.
#pragma once

#include <memory>
#include <vector>

#include "engine/text_setup/frame.h"

namespace ovani {

class UiPage : public UiObject {
public:
    /// Builds the frames. A frame that cannot be set up stays empty.
    explicit UiPage(const PageRecord& record);

    Status Draw() override;
    /// Offers the action to the frames in the order of their types; Esc goes back to the page the user came from.
    Status HandleAction(UiAction& action) override;

    PageIndex Index() const { return index_; }
    UiFrame* FrameOfType(FrameType type) const;
    /// Whether the focused control of a frame owns the input.
    bool HasModalControl() const;

private:
    void SetTexts();

    PageIndex index_;
    std::vector<std::unique_ptr<UiFrame>> frames_;
};

/// The Esc of a page: back to where the user came from, or at a top page the question whether to leave.
void PageGoBack();

}  // namespace ovani
