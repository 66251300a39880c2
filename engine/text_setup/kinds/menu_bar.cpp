#include "engine/text_setup/kinds/menu_bar.h"

#include <algorithm>

#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/text/draw.h"
#include "engine/text/layout.h"
#include "engine/text_setup/page_lookup.h"
#include "engine/ui/action.h"
#include "platform/base/format.h"

namespace ovani {
namespace {

constexpr char16_t kMoreLeft = u'◄';
constexpr char16_t kMoreRight = u'►';
constexpr int kTabMargins = 2;
constexpr int kBarMargins = 2;

bool IsTabPage(const PageRecord& page) {
    return page.IsLive() && page.index != kRootPage && page.parent == kRootPage && !page.flags.noTab;
}

}  // namespace

Status MenuBar::Initialize(const ControlRecord& record) {
    RETURN_IF_FAILED(SetupControl::Initialize(record));
    barColors_ = colors_.popupForeground | colors_.popupBackground;
    currentColors_ = colors_.secondaryForeground | colors_.secondaryBackground;
    BuildTabs();
    focus_ = false;
    return Status::Success;
}

void MenuBar::BuildTabs() {
    tabs_.clear();
    subPage_ = false;
    current_ = 0;
    const PageRecord* own = Tables().Page(record_.page);
    PageIndex top = record_.page;
    if (own && own->parent != kRootPage) {
        // Follow the parents up to the tab, with a bound in case they form a loop.
        for (size_t steps = 0; steps < Tables().pages.size(); ++steps) {
            const PageRecord* page = Tables().Page(top);
            if (!page || page->parent == kRootPage || page->parent == top) break;
            top = page->parent;
        }
        subPage_ = true;
    }
    for (const PageRecord& page : Tables().pages) {
        if (!IsTabPage(page)) continue;
        if (page.index == top) current_ = tabs_.size();
        tabs_.push_back({page.handle, page.index, page.title});
    }
}

std::u16string MenuBar::TitleOf(const Tab& tab) const { return GetString(tab.handle, tab.title); }

Status MenuBar::SetFocus(bool focus) {
    focus_ = focus;
    return Status::Success;
}

void MenuBar::SetDimensions(int width, int height) { SetupControl::SetDimensions(width - kBarMargins, height); }

Status MenuBar::Draw() {
    const int usable = UsableWidth();
    ScreenWriteRepeated(area_.column, area_.row, usable, u' ', barColors_);
    const ConditionResult state = record_.condition ? State() : ConditionResult::Shown;
    if (!IsVisible(state)) return Status::Unsupported;
    if (tabs_.empty()) return DrawResult(state);

    // The tabs are shown in screens of those that fit; the screen that holds the current one is drawn.
    const auto widthOf = [&](const Tab& tab) { return std::min(TextCells(TitleOf(tab)), usable - kTabMargins); };
    size_t first = 0;
    size_t screen = 0;
    size_t screens = 1;
    int sum = 0;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const int width = widthOf(tabs_[i]) + kTabMargins;
        if (sum + width > usable - kTabMargins && i != first) {
            ++screens;
            if (i > current_) break;
            first = i;
            screen = screens - 1;
            sum = 0;
        }
        sum += width;
    }

    if (screen > 0 && !subPage_) ScreenWriteText(area_.column, area_.row, Format(u"%c ", kMoreLeft), barColors_);
    int column = area_.column + 1;
    for (size_t i = first; i < tabs_.size(); ++i) {
        std::u16string title = TitleOf(tabs_[i]);
        const int room = area_.Right() - column - kTabMargins;
        const bool last = TextCells(title) > room;
        if (last) title = std::u16string(FitText(title, std::max(room - 3, 0))) + u"...";
        if (i == current_ || !subPage_) {
            ScreenWriteText(column, area_.row, Format(u" %s ", title), i == current_ ? currentColors_ : barColors_);
        }
        column += TextCells(title) + kTabMargins;
        if (last) break;
    }
    if (screen + 1 < screens && !subPage_) ScreenWriteChar(ScreenColumns() - 1, area_.row, kMoreRight, barColors_);
    ScreenMarkRowsDirty(area_.row, area_.row);
    return DrawResult(state);
}

Status MenuBar::HandleAction(UiAction& action) {
    if (!action.Key() || tabs_.empty() || IsModalPage(record_.page)) return Status::Unsupported;
    const EngineAction meaning = action.Meaning();
    if (meaning != EngineAction::Left && meaning != EngineAction::Right) return Status::Unsupported;
    if (subPage_) return Status::Success;
    const size_t count = tabs_.size();
    const size_t next = meaning == EngineAction::Left ? (current_ + count - 1) % count : (current_ + 1) % count;
    Report(ui::MenuBarPage{tabs_[next].page});
    return Status::Success;
}

}  // namespace ovani
