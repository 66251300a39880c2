// What a node stands for. An item supplies its widget's value, options and state, and answers what the user does with
// the widget. BoardItem serves most rows of a fixed page as it is; a page that needs more derives its own item class.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "gui/controls/notification.h"
#include "gui/controls/value.h"
#include "platform/uefi/hii.h"

namespace ovani {

class BoardItem;
class ItemNode;
class QuestionItem;
struct PageRow;
enum class ControlState : uint8_t;

class ItemDescriptor {
public:
    ItemDescriptor() = default;
    ItemDescriptor(const ItemDescriptor&) = delete;
    ItemDescriptor& operator=(const ItemDescriptor&) = delete;
    virtual ~ItemDescriptor() = default;

    ItemNode& Node() const { return *node_; }

    virtual BoardItem* AsBoardItem() { return nullptr; }
    virtual QuestionItem* AsQuestionItem() { return nullptr; }

    /// Empty when there is nothing to show; the widget then keeps what it has.
    virtual GuiValue GetNodeText() { return {}; }
    virtual OptionSet BuildOptionSet() { return {}; }
    virtual ControlState GetNodeState();
    /// Drawn as disabled and passed over by the pointer, while the keys still reach it.
    virtual bool IsDimmed() { return false; }
    virtual bool IsFocusable() { return false; }

    /// The widget was pressed, or committed `value`.
    virtual void OnActivate(const GuiValue& /*value*/) {}
    /// Esc within this container, or a click outside this popup list. False leaves it to the next container outwards.
    virtual bool OnBack() { return false; }
    /// A key that the widget did not use, or a password's keystroke. One that is not marked as handled goes to the next
    /// container outwards, and from the page root to the hot keys.
    virtual void OnKey(ControlNotification& /*key*/) {}
    /// Every second for the root of the page in front, and at its own period for a container with RefreshTicks.
    virtual void OnTick() {}
    virtual void OnFocus(bool /*gained*/) {}
    virtual void OnHover(bool /*entered*/) {}
    virtual void OnEditStarting() {}
    /// For a page root: the page has just come to the front.
    virtual void OnShown() {}

private:
    friend class ItemNode;
    ItemNode* node_ = nullptr;
};

/// What a row does when it is activated: a function that takes the item, or nothing.
class ItemHandler {
public:
    constexpr ItemHandler() = default;
    template <typename Function>
    requires std::is_convertible_v<Function, void (*)()>
    constexpr ItemHandler(Function function) : plain_(function) {}
    template <typename Function>
    requires std::is_convertible_v<Function, void (*)(BoardItem&)>
    constexpr ItemHandler(Function function) : withItem_(function) {}

    /// False when there is no function.
    bool operator()(BoardItem& item) const;

private:
    void (*plain_)() = nullptr;
    void (*withItem_)(BoardItem&) = nullptr;
};

/// An item of a fixed page. It shows its row's string until it is given a value, and keeps what the user commits before
/// it calls the row's handler. The handler of a container runs on Esc.
class BoardItem : public ItemDescriptor {
public:
    explicit BoardItem(const PageRow& row);
    ~BoardItem() override;

    /// The row's own number, such as a position in a list.
    uint32_t Tag() const { return tag_; }
    const GuiValue& Value() const { return value_; }

    // These show at the next SyncNodeWidgets.
    void SetValue(GuiValue value);
    void SetText(efi::StringId text);
    void SetOptions(OptionSet options);
    void SetState(ControlState state);
    void SetDimmed(bool dimmed);

    BoardItem* AsBoardItem() override { return this; }
    GuiValue GetNodeText() override;
    OptionSet BuildOptionSet() override { return options_; }
    ControlState GetNodeState() override { return state_; }
    bool IsDimmed() override { return dimmed_; }
    bool IsFocusable() override;
    void OnActivate(const GuiValue& value) override;
    bool OnBack() override;

private:
    efi::StringId text_;
    ItemHandler handler_;
    uint32_t tag_;
    GuiValue value_;
    OptionSet options_;
    ControlState state_{};
    bool dimmed_ = false;
};

}  // namespace ovani
