// The popup menu of the POST services: a list box over the caller's items.
#include <algorithm>
#include <utility>

#include "engine/hii/strings.h"
#include "engine/input/keys.h"
#include "engine/post_state.h"
#include "engine/ui/action.h"
#include "engine/ui/list_box.h"
#include "post/boxes/boxes.h"
#include "strings/engine.h"

namespace ovani {
namespace {

MenuItemType TypeOf(const PopupMenuItem& item) {
    const bool unavailable = item.text == PopupMenuItem::kUnavailable && item.type != MenuItemType::Key;
    return unavailable ? MenuItemType::Grayed : item.type;
}

bool IsSeparator(const PopupMenuItem& item) { return item.type == MenuItemType::Separator || item.text == 0; }

bool IsSelectable(const PopupMenuItem& item) {
    return TypeOf(item) != MenuItemType::Grayed && TypeOf(item) != MenuItemType::Key && !IsSeparator(item);
}

class PopupMenu {
public:
    PopupMenu(efi::HiiHandle strings, StringId title, StringId legend, std::span<PopupMenuItem> items,
              uint16_t& selected)
        : strings_(strings), title_(title), legend_(legend), items_(items), selected_(selected) {
        box_.SetCallback([this](const UiResultRecord& result) {
            if (const auto* chosen = std::get_if<ui::ItemChosen>(&result)) chosen_ = order_[chosen->index];
        });
    }

    Status Run() {
        Rebuild();
        UiAction action;
        for (;; action.ClearAction()) {
            box_.Draw();
            ScreenFlush();
            if (!action.GetAction()) continue;
            if (const std::optional<Status> outcome = Handle(action)) return *outcome;
        }
    }

private:
    std::u16string Text(StringId id) const { return id == 0 ? u"" : GetString(strings_, id); }

    ListBoxItem ToListItem(const PopupMenuItem& item) const {
        if (TypeOf(item) == MenuItemType::Grayed) {
            const bool hasText = item.text != PopupMenuItem::kUnavailable;
            return {hasText ? Text(item.text) : GetString(str::kDisabled), ListBoxItem::Kind::Disabled};
        }
        if (IsSeparator(item)) return {.kind = ListBoxItem::Kind::Separator};
        return {Text(item.text), ListBoxItem::Kind::Normal, item.key};
    }

    // Grayed items go behind the others, and key items are not shown at all.
    void Rebuild() {
        order_.clear();
        for (const bool grayed : {false, true}) {
            for (uint16_t i = 0; i < items_.size(); ++i) {
                const MenuItemType type = TypeOf(items_[i]);
                if (type != MenuItemType::Key && (type == MenuItemType::Grayed) == grayed) order_.push_back(i);
            }
        }
        ListBoxRequest request{.title = Text(title_), .help = Text(legend_)};
        for (const uint16_t index : order_) request.items.push_back(ToListItem(items_[index]));
        box_.SetItems(std::move(request));
        box_.SetSelection(static_cast<int>(std::find(order_.begin(), order_.end(), selected_) - order_.begin()));
    }

    // The menu's result, once it has one.
    std::optional<Status> Handle(UiAction& action) {
        if (action.Mouse() && IsDismissingClick(action)) return Status::Aborted;
        if (!action.Key()) return std::nullopt;

        box_.HandleAction(action);
        if (const std::optional<int> selection = box_.Selection()) selected_ = order_[*selection];
        if (Cancels(action)) return Status::Aborted;
        const std::optional<uint16_t> chosen = std::exchange(chosen_, std::nullopt);
        return chosen ? Choose(items_[*chosen], ToAcceptedKey(*action.Key())) : std::nullopt;
    }

    bool IsDismissingClick(const UiAction& action) const {
        const EngineAction meaning = action.Meaning();
        return CurrentPostState() == PostState::InSetup && !box_.Area().Contains(action.Mouse()->cell) &&
               (meaning == EngineAction::Escape || meaning == EngineAction::PointerClick);
    }

    bool Cancels(const UiAction& action) const {
        bool hasKeyItems = false;
        for (const PopupMenuItem& item : items_) {
            if (item.type != MenuItemType::Key) continue;
            if (KeyMatches(*action.Key(), item.key)) return true;
            hasKeyItems = true;
        }
        return !hasKeyItems && action.Meaning() == EngineAction::Escape;
    }

    std::optional<Status> Choose(const PopupMenuItem& item, const AcceptedKey& key) {
        if (!item.callback) return Status::Success;
        item.callback(item.userValue, items_.data(), &selected_, &key);
        // The callback may have changed the items, or the strings behind them.
        Rebuild();
        return std::nullopt;
    }

    efi::HiiHandle strings_;
    StringId title_;
    StringId legend_;
    std::span<PopupMenuItem> items_;
    uint16_t& selected_;
    std::vector<uint16_t> order_;  // for each row of the list, the index of its item
    std::optional<uint16_t> chosen_;
    UiListBox box_;
};

}  // namespace

Status PostMenuText(efi::HiiHandle strings, StringId title, StringId legend, PopupMenuItem* items, uint16_t itemCount,
                    uint16_t* selected) {
    if (!items || !selected) return Status::InvalidParameter;
    if (std::none_of(items, items + itemCount, IsSelectable)) return Status::Unsupported;
    CloseInfoBox();
    return PopupMenu(strings ? strings : kOwnPackage, title, legend, {items, itemCount}, *selected).Run();
}

}  // namespace ovani
