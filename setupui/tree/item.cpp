#include "setupui/tree/item.h"

#include "engine/hii/strings.h"
#include "gui/controls/control.h"
#include "setupui/tree/page_table.h"

namespace ovani {

ControlState ItemDescriptor::GetNodeState() { return ControlState::Normal; }

bool ItemHandler::operator()(BoardItem& item) const {
    if (plain_) {
        plain_();
    } else if (withItem_) {
        withItem_(item);
    }
    return plain_ || withItem_;
}

BoardItem::BoardItem(const PageRow& row) : text_(row.text), handler_(row.handler), tag_(row.tag) {}

BoardItem::~BoardItem() { value_.Wipe(); }

void BoardItem::SetValue(GuiValue value) {
    value_.Wipe();
    value_ = std::move(value);
    Node().Raise(UpdateLevel::Text);
}

void BoardItem::SetText(efi::StringId text) {
    text_ = text;
    SetValue(text == 0 ? GuiValue(u"") : GuiValue());
}

void BoardItem::SetOptions(OptionSet options) {
    options_ = std::move(options);
    Node().Raise(UpdateLevel::Value);
}

void BoardItem::SetState(ControlState state) {
    state_ = state;
    Node().Raise(UpdateLevel::State);
}

// Only a change is synced: the sync also shows the state, which may undo what the widget's owner hid.
void BoardItem::SetDimmed(bool dimmed) {
    if (dimmed_ == dimmed) return;
    dimmed_ = dimmed;
    Node().Raise(UpdateLevel::State);
}

GuiValue BoardItem::GetNodeText() {
    if (!value_.IsEmpty() || text_ == 0 || text_ == kInvalidStringId) return value_;
    return GetString(text_);
}

bool BoardItem::IsFocusable() {
    switch (Node().controlType) {
        case GuiControlType::Button:
        case GuiControlType::ToggleSwitch:
        case GuiControlType::OptionList:
        case GuiControlType::EditBox:
        case GuiControlType::DropDown:
        case GuiControlType::OptionRow:
        case GuiControlType::Clock:
        case GuiControlType::ImageButton:
        case GuiControlType::ShortcutItem:
        case GuiControlType::TreeNode:
            return true;
        default:
            return false;
    }
}

void BoardItem::OnActivate(const GuiValue& value) {
    // These report which of their parts was pressed, not a new value.
    const bool reportsPart =
        Node().controlType == GuiControlType::ShortcutItem || Node().controlType == GuiControlType::TreeNode;
    if (!value.IsEmpty() && !reportsPart) SetValue(value);
    handler_(*this);
}

bool BoardItem::OnBack() { return !IsFocusable() && handler_(*this); }

}  // namespace ovani
