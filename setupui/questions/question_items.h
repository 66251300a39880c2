// The items of a question's row. All of them take their state from the control's conditions.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/forms/records.h"
#include "setupui/tree/item_node.h"

namespace ovani {

/// What a row shows: an engine control, or a copy of one that stands for an entry of a list.
struct RowSubject {
    ControlRecord& control;
    std::unique_ptr<ControlRecord> copy{};  // owns `control` if that is a copy
    uint16_t entry = 0;
    std::optional<std::u16string> prompt{};  // in place of the control's own
    std::optional<std::u16string> help{};

    std::u16string Prompt() const;
    std::u16string Help() const;
};

/// Names a row across rebuilds of its page.
struct RowKey {
    PageIndex page;
    uint16_t positionKey;
    uint16_t subKey;
    uint16_t entry;

    static RowKey Of(const ControlRecord& control, uint16_t entry = 0) {
        return {control.page, control.positionKey, control.subKey, entry};
    }
    bool operator==(const RowKey&) const = default;
};

/// As it is, the item of a row's decoration.
class QuestionItem : public ItemDescriptor {
public:
    explicit QuestionItem(std::shared_ptr<const RowSubject> subject) : subject_(std::move(subject)) {}

    const RowSubject& Subject() const { return *subject_; }
    ControlRecord& Control() const { return subject_->control; }
    RowKey Key() const { return RowKey::Of(Control(), subject_->entry); }

    QuestionItem* AsQuestionItem() override { return this; }
    ControlState GetNodeState() override;

    /// Counts one second down, and tells whether that led to a refresh.
    bool TickRefreshCountdown();

protected:
    void RefreshEvery(int seconds) { countdown_ = period_ = seconds; }
    /// False when nothing was refreshed.
    virtual bool Refresh() { return false; }

private:
    std::shared_ptr<const RowSubject> subject_;
    int period_ = 0;
    int countdown_ = 0;
};

class RowItem final : public QuestionItem {
public:
    using QuestionItem::QuestionItem;
    void OnFocus(bool gained) override;
};

/// The prompt of a reference, a password, an action or a reset button is the button that acts.
class PromptItem final : public QuestionItem {
public:
    explicit PromptItem(std::shared_ptr<const RowSubject> subject);
    GuiValue GetNodeText() override { return Subject().Prompt(); }
    bool IsFocusable() override;
    void OnActivate(const GuiValue& value) override;

private:
    bool Refresh() override;
};

class ValueItem final : public QuestionItem {
public:
    explicit ValueItem(std::shared_ptr<const RowSubject> subject);
    GuiValue GetNodeText() override;
    OptionSet BuildOptionSet() override;
    bool IsFocusable() override;
    void OnActivate(const GuiValue& value) override;

private:
    bool Refresh() override;
    bool IsPolledByCallback() const;
};

/// What the memory controller runs with, beside the question that sets it.
class ReadoutItem final : public QuestionItem {
public:
    ReadoutItem(std::shared_ptr<const RowSubject> subject, uint8_t selector);
    GuiValue GetNodeText() override;

private:
    bool Refresh() override;

    uint8_t selector_;
    std::optional<std::u16string> text_;  // kept between refreshes, since reading it goes to the hardware
};

constexpr bool ActsThroughPrompt(ControlType type) {
    return type == ControlType::Ref || type == ControlType::Password || type == ControlType::Action ||
           type == ControlType::ResetButton;
}

/// One second for every question below `node`. Shows what has changed.
void TickRefreshCountdowns(ItemNode& node);

}  // namespace ovani
