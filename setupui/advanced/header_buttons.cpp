#include "setupui/advanced/header_buttons.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "gui/containers/page_container.h"
#include "gui/core/application.h"
#include "gui/core/gui_root.h"
#include "gui/text/tooltip_box.h"
#include "setupui/session/features.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"
#include "strings/advanced_mode.h"

namespace ovani {
namespace {

using enum Attribute;
using Type = GuiControlType;

constexpr int kGapBelowButton = 3;
constexpr int kCursorHeight = 32;
constexpr int kScreenMargin = 10;
constexpr int kTooltipWidth = 190;
constexpr int kLedHelpWidth = 295;
constexpr int kLedHelpShift = 300;

constexpr PageRow kFaqRows[] = {
    {.control = GuiControlType::Page, .box = {700, 609, 300, 100}, .style = {&theme::kRaisedArea}},
    {.control = GuiControlType::StateImage, .box = {0, 0, 300, 2}, .style = {&theme::kAccentLine}},
    {.control = GuiControlType::StateImage,
     .box = {10, 10, 81, 81},
     .style = {nullptr, {{Attribute::Image, art::kFaqPicture}}}},
    {.control = GuiControlType::Label, .box = {104, 26, 186}, .style = {&theme::kBodyText}, .text = str::kFaqText},
};

constexpr PageRow kHeaderRows[] = {
    {.id = kHeaderPage,
     .control = Type::Page,
     .box = {0, 0, kDesignWidth, 79},
     .style = {nullptr, {{Attribute::NavigationMode, NavigationMode::Closed}}}},
    {.parent = kHeaderPage,
     .control = Type::Clock,
     .box = {18, 43},
     .style = {&theme::kClock},
     .handler = [] { Features().openDateTimeDialog(); }},
    {.parent = kHeaderPage, .control = Type::StateImage, .box = {196, 46}, .style = {&theme::kDivider}},
    {.id = kHeaderButtonList,
     .parent = kHeaderPage,
     .control = Type::HorizontalList,
     .box = {208, 46, 816, 24},
     .style = {nullptr, {{ListStart, 6}, {ListGap, 18}, {StopAtEnds, true}}}},
    {.parent = kHeaderButtonList,
     .control = Type::Button,
     .style = {&theme::kHeaderButton, {{Icon, art::kLanguageIcon}}},
     .text = str::kLanguageButton,
     .item = MakeItem<LanguageButton>},
    {.id = kHeaderFavouritesButton,
     .parent = kHeaderButtonList,
     .control = Type::Button,
     .style = {&theme::kHeaderButton, {{Icon, art::kFavouritesIcon}}},
     .text = str::kFavouritesButton,
     .handler = [] { Features().openFavourites(); },
     .tag = str::kFavouritesTip,
     .item = MakeItem<TooltipButton>},
    {.id = kHeaderFanButton,
     .parent = kHeaderButtonList,
     .control = Type::Button,
     .style = {&theme::kHeaderButton, {{Icon, art::kFanIcon}}},
     .text = str::kFanButton,
     .handler = [] { Features().openFanPage(); }},
    {.parent = kHeaderButtonList,
     .control = Type::Button,
     .style = {&theme::kHeaderButton, {{Icon, art::kSearchIcon}}},
     .text = str::kSearchButton,
     .handler = [] { Features().openSearch(); },
     .tag = str::kSearch,
     .item = MakeItem<TooltipButton>},
    {.id = kHeaderLedButton,
     .parent = kHeaderButtonList,
     .control = Type::Button,
     .style = {&theme::kHeaderButton, {{Icon, art::kLedIcon}}},
     .text = str::kLedButton,
     .item = MakeItem<LedButton>},

};

WeakNode faqBox;

void ShowTooltip(efi::StringId text, int width, PopupPlace place) {
    const CGuiRoot& root = GetGuiRoot();
    CView& view = *root.GetTooltip()->GetView();
    view.SetWidth(ScaleX(width));
    root.GetTooltip()->SetText(GetString(text));

    const bool fitsBelow = place.y + view.GetHeight() < root.ScreenHeight();
    view.SetPosition(std::max(0, std::min(place.x, root.ScreenWidth() - view.GetWidth() - kScreenMargin)),
                     fitsBelow ? place.y : place.y - kCursorHeight - kScreenMargin - view.GetHeight());
    view.SetVisible(true);
}

void HideTooltip() { GetGuiRoot().GetTooltip()->GetView()->SetVisible(false); }

void TrackTooltip(efi::StringId text, bool hovered) {
    if (!hovered) return HideTooltip();
    ShowTooltip(text, kTooltipWidth, {GetGuiApplication().PointerX(), GetGuiApplication().PointerY() + kCursorHeight});
}

// The box is part of the page that has the button, so it neither takes the keys nor outlives that page.
void ShowFaqBox(ItemNode& page, bool show) {
    FreeItemTree(faqBox);
    if (!show) return;
    faqBox = AppendRows(page, kFaqRows);
    SyncNodeWidgets(*faqBox);
}

}  // namespace

void TooltipButton::OnHover(bool entered) { TrackTooltip(static_cast<efi::StringId>(Tag()), entered); }

void LanguageButton::OnHover(bool entered) { TrackTooltip(str::kLanguageTip, entered); }

void LanguageButton::OnActivate(const GuiValue&) {
    CurrentItem = Node();
    Features().showLanguagePopup(Node());
}

void LedButton::OnHover(bool entered) {
    if (!entered) return HideTooltip();
    const PopupPlace below = PopupPlaceBelow(Node());
    ShowTooltip(str::kLedTip, kLedHelpWidth, {below.x - ScaleX(kLedHelpShift), below.y});
}

void LedButton::OnActivate(const GuiValue&) {
    CurrentItem = Node();
    Features().showLedPopup(Node());
}

void FaqButton::OnHover(bool entered) { ShowFaqBox(Node().Root(), entered); }

void FaqButton::OnActivate(const GuiValue&) { ShowFaqBox(Node().Root(), true); }

PopupPlace PopupPlaceBelow(const ItemNode& button) {
    const CView* view = button.View();
    return view ? PopupPlace{view->GetAbsX(), view->GetAbsY() + view->GetHeight() + kGapBelowButton} : PopupPlace{};
}

std::span<const PageRow> HeaderRows() { return kHeaderRows; }

}  // namespace ovani
