#include "setupui/tree/node_actions.h"

#include "engine/input/keys.h"
#include "gui/controls/option_list.h"
#include "gui/core/application.h"
#include "setupui/session/features.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"

namespace ovani {
namespace {

bool refreshSwitchOn = true;

void Activate(ItemDescriptor& item, const GuiValue& value) {
    const WeakNode node = item.Node();
    item.OnActivate(value);
    if (node && node->level != UpdateLevel::None) SyncNodeWidgets(*node);
}

bool GoBack(ItemNode* node) { return node && (node->Item().OnBack() || GoBack(node->Parent())); }

void OfferKey(ItemDescriptor& item, ControlNotification& key) {
    const bool isPageRoot = !item.Node().Parent();
    item.OnKey(key);
    if (!key.handled && key.action == EngineAction::Escape) key.handled = item.OnBack();
    if (key.handled || !isPageRoot) return;
    key.handled = true;
    DispatchHotKey(GetGuiApplication().CurrentKey());
}

}  // namespace

void OnNodeAction(ItemDescriptor* item, ControlNotification& notification) {
    // A widget outlives its freed node until its own event is over.
    if (!item || !WeakNode(item->Node())) return;
    switch (notification.event) {
        case ControlEvent::Activate:
            return Activate(*item, notification.value);
        case ControlEvent::Back:
            notification.handled = GoBack(&item->Node());
            return;
        case ControlEvent::Key:
            return OfferKey(*item, notification);
        case ControlEvent::Tick:
            return item->OnTick();
        case ControlEvent::SuspendRefresh:
        case ControlEvent::ResumeRefresh:
            refreshSwitchOn = notification.event == ControlEvent::ResumeRefresh;
            return;
        case ControlEvent::FocusGained:
        case ControlEvent::FocusLost:
            return item->OnFocus(notification.event == ControlEvent::FocusGained);
        case ControlEvent::HoverEntered:
        case ControlEvent::HoverLeft:
            return item->OnHover(notification.event == ControlEvent::HoverEntered);
        case ControlEvent::FocusedItemChanged:
            if (notification.focusedItem) CurrentItem = notification.focusedItem->Node();
            return;
        case ControlEvent::EditStarting:
            return item->OnEditStarting();
        case ControlEvent::NextField:
            if (item->AsQuestionItem()) FocusNode(*item->Node().Parent());
            return;
    }
}

void DispatchHotKey(const KeyRecord& record) {
    const KeyRecord key = record;  // a handler's dialog reads further keys into the caller's record
    if (GetPopupSelection().dialogActive && key.scanCode != efi::kScanF12) return;
    for (const HotKey& hotKey : Features().hotKeys) {
        if (hotKey.scanCode == key.scanCode && hotKey.character == key.unicodeChar &&
            KeyShiftStateMatches(key.shiftState, hotKey.shiftState)) {
            hotKey.handler();
        }
    }
}

bool IsRefreshSwitchOn() { return refreshSwitchOn; }

void ResetRefreshSwitch() { refreshSwitchOn = true; }

}  // namespace ovani
