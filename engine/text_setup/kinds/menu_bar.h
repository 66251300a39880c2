// The row of page titles at the top of a text-mode page. Left and right switch to the neighbouring tab; on a page below
// a tab only that tab is shown, and the arrows do nothing.
#pragma once

#include <vector>

#include "engine/text_setup/kinds/setup_control.h"

namespace ovani {

class MenuBar : public SetupControl {
public:
    struct Tab {
        efi::HiiHandle handle;
        PageIndex page;
        StringId title;
    };

    /// The record's page is the one that the bar sits on.
    Status Initialize(const ControlRecord& record) override;
    Status Draw() override;
    Status HandleAction(UiAction& action) override;
    Status SetFocus(bool focus) override;
    void SetDimensions(int width, int height) override;

    const std::vector<Tab>& Tabs() const { return tabs_; }
    size_t CurrentTab() const { return current_; }

private:
    void BuildTabs();
    std::u16string TitleOf(const Tab& tab) const;
    int UsableWidth() const { return std::max(area_.width, 0); }

    std::vector<Tab> tabs_;
    size_t current_ = 0;
    bool subPage_ = false;
    TextAttribute barColors_ = 0;
    TextAttribute currentColors_ = 0;
};

}  // namespace ovani
