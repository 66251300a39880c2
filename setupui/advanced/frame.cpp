#include "setupui/advanced/frame.h"

#include "engine/ui/messages.h"
#include "gui/containers/page_container.h"
#include "gui/layout/flow_layout.h"
#include "include/font_files.h"
#include "setupui/advanced/engine_page.h"
#include "setupui/advanced/header_buttons.h"
#include "setupui/advanced/navigation.h"
#include "setupui/session/features.h"
#include "setupui/session/session.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/node_actions.h"
#include "setupui/tree/page_switch.h"
#include "strings/advanced_mode.h"
#include "strings/engine.h"

namespace ovani {
namespace {

using enum Attribute;
using Type = GuiControlType;

enum : NodeId {
    kLogo = 1,
    kPageArea,
    kTabBar,
    kPages,
    kHelpLine,
    kBottomBar,
    kMonitorArea,
    kMonitorList,
    kMonitorTitle,
};

WeakNode frame;
WeakNode helpLine;
WeakNode modeReturnItem;

class FrameItem final : public BoardItem {
public:
    using BoardItem::BoardItem;

    bool OnBack() override {
        if (!ShowParentPage()) Features().confirm(msg::kExitWithoutSaving, ConfirmAction::ExitWithoutSaving);
        return true;
    }

    void OnTick() override {
        if (AdvancedPage() && IsRefreshSwitchOn()) TickRefreshCountdowns(*AdvancedPage());
        if (IsAdvancedFrameShown()) Features().refreshMonitorPanel(*FindNodeById(Node(), kMonitorList));
    }

    // Whatever lay over the frame may have changed values, favourites or the language.
    void OnShown() override {
        const bool navigating = UpdateExpandedRows();
        RefreshAndSync(Node());  // the page on display among the rest, once
        if (navigating) KeepFocusOnPage();
    }
};

void SwitchToEasyMode() {
    modeReturnItem = CurrentItem;
    Features().showEasyMode();
}

constexpr Box kBottomButton{.width = 150, .height = 26};

constexpr PageRow kFrameTop[] = {
    {.control = Type::Page,
     .box = kFullScreen,
     .style = {&theme::kOpaquePage, {{Attribute::NavigationMode, NavigationMode::Row}}},
     .item = MakeItem<FrameItem>},
    {.control = Type::StateImage, .style = {&theme::kBackdrop}},
    {.id = kLogo, .control = Type::StateImage, .style = {&theme::kMakerLogo}},
    {.control = Type::StateImage, .box = {126, 19, 360, 19}, .style = {nullptr, {{Image, art::kAdvancedTitle}}}},
    {.control = Type::StateImage, .box = {0, 79, kDesignWidth, 1}, .style = {&theme::kRuleLine}},
    {.control = Type::StateImage, .box = {0, 110, kPageWidth, 1}, .style = {&theme::kRuleLine}},
    {.control = Type::StateImage, .box = {0, 577, kPageWidth, 1}, .style = {&theme::kRuleLine}},
    {.control = Type::StateImage, .box = {0, 700, kDesignWidth, 1}, .style = {&theme::kRuleLine}},
    {.control = Type::Label,
     .box = {0, 738, kDesignWidth},
     .style = {&theme::kNote, {{TextAlign, theme::kAlignCentre}}},
     .text = str::kVersionLine},

    {.id = kPageArea, .control = Type::SetupPage, .box = {0, 81, kDesignWidth, 607}},
    {.id = kTabBar,
     .parent = kPageArea,
     .control = Type::HorizontalList,
     .box = {44, 0, 749, 29},
     .style = {nullptr, {{TrackSelection, true}}}},
    {.id = kPages,
     .parent = kPageArea,
     .control = Type::Page,
     .box = {0, 30, kPageWidth, kPageHeight},
     .style = {&theme::kPanelArea, {{Attribute::NavigationMode, NavigationMode::PassAll}, {ClipChildren, true}}}},
    {.parent = kPageArea,
     .control = Type::StateImage,
     .box = {11, 518, 26, 26},
     .style = {nullptr, {{Image, art::kHelpIcon}}}},
    {.id = kHelpLine,
     .parent = kPageArea,
     .control = Type::Label,
     .box = {50, 514, 777},
     .style = {&theme::kBodyText, {{MarginY, 7}}}},
};

constexpr PageRow kFrameBottom[] = {
    {.id = kBottomBar,
     .control = Type::Flow,
     .box = {0, 708, kDesignWidth, 29},
     .style = {nullptr, {{Attribute::FlowMode, FlowMode::BottomRight}}}},
    {.parent = kBottomBar,
     .control = Type::Button,
     .box = kBottomButton,
     .style = {&theme::kFlatButton},
     .text = str::kLastModifiedButton,
     .handler = [] { Features().showLastModified(); }},
    {.parent = kBottomBar, .control = Type::StateImage, .style = {&theme::kDivider}},
    {.parent = kBottomBar,
     .control = Type::Button,
     .box = kBottomButton,
     .style = {&theme::kFlatButton},
     .text = str::kEasyModeButton,
     .handler = SwitchToEasyMode},
    {.parent = kBottomBar, .control = Type::StateImage, .style = {&theme::kDivider}},
    {.parent = kBottomBar,
     .control = Type::Button,
     .box = kBottomButton,
     .style = {&theme::kFlatButton},
     .text = str::kHotKeysButton,
     .handler = [] { Features().showHelp(); },
     .tag = str::kHotKeysTip,
     .item = MakeItem<TooltipButton>},
    {.parent = kBottomBar, .control = Type::StateImage, .style = {&theme::kDivider}},
    {.parent = kBottomBar,
     .control = Type::Button,
     .box = kBottomButton,
     .style = {&theme::kFlatButton},
     .text = str::kFaqButton,
     .item = MakeItem<FaqButton>},

    {.control = Type::StateImage, .box = {kPageWidth, 80, 1, 620}, .style = {&theme::kRuleLine}},
    {.id = kMonitorArea, .control = Type::Page, .box = kHardwareMonitorBox},
    {.id = kMonitorList,
     .parent = kMonitorArea,
     .control = Type::Flow,
     .box = {.width = 180, .height = 608},
     .style = {nullptr, {{LayoutLeftMargin, 6}, {LayoutTopMargin, 6}, {LayoutGapY, 6}}}},
    {.id = kMonitorTitle,
     .parent = kMonitorList,
     .control = Type::Flow,
     .box = {.width = 162, .height = 20},
     .style = {nullptr, {{LayoutGapX, 6}}}},
    {.parent = kMonitorTitle,
     .control = Type::StateImage,
     .box = {.width = 18, .height = 18},
     .style = {nullptr, {{Image, art::kMonitorIcon}}}},
    {.parent = kMonitorTitle,
     .control = Type::Label,
     .box = {.width = 138},
     .style = {&theme::kBodyText, {{Font, kBoldFontFile}}},
     .text = str::kHardwareMonitor},
};

}  // namespace

void BindAdvancedMode(SetupFeatures& features) { features.hotKeys.push_back({efi::kScanF7, OnModeSwitchKey}); }

void BuildAdvancedFrame() {
    constexpr NodeId kWithoutLogo[] = {kLogo};
    frame =
        BuildJoinedPage({kFrameTop, HeaderRows(), kFrameBottom}, std::span(kWithoutLogo, IsMakerLogoHidden() ? 1 : 0));
    helpLine = FindNodeById(*frame, kHelpLine);
    StartNavigation(*FindNodeById(*frame, kTabBar), *FindNodeById(*frame, kPages));
    Features().buildMonitorPanel(*FindNodeById(*frame, kMonitorList));
}

ItemNode* AdvancedFrame() { return frame; }

ItemNode* AdvancedLedButton() { return frame ? FindNodeById(*frame, kHeaderLedButton) : nullptr; }

bool IsAdvancedFrameShown() { return IsShown(frame); }

void ShowAdvancedFrame() {
    if (frame) SwitchToPage(*frame, CurrentPage == frame ? CurrentItem : modeReturnItem);
}

void OnModeSwitchKey() {
    if (IsAdvancedFrameShown()) {
        SwitchToEasyMode();
    } else if (Features().isEasyModeShown()) {
        Features().leaveEasyMode();
    }
}

void SetHelpLine(std::u16string_view text) {
    if (!helpLine) return;
    helpLine->Board().SetValue(text);
    SyncNodeWidgets(*helpLine);
}

}  // namespace ovani
