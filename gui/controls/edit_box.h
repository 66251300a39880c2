// The entry field for numbers, texts and passwords. What the user types stays in the box until Enter commits it; a
// number is then checked against its bounds and snapped to its step. Its options are NumberBounds or TextLengths.
#pragma once

#include <optional>
#include <string>

#include "gui/controls/control.h"

namespace ovani {

class NumberRange;

enum class KeyboardLayout { Decimal, Full };

// What edit boxes need of the program above them.
class EditBoxHost {
public:
    // Shows the "Invalid Input Range" box, then the current page again with the focus on `item`.
    virtual void ReportInvalidRange(ItemDescriptor* item) = 0;

    // The on-screen keyboard, where there is one. Closing leaves a keyboard alone that the user opened.
    virtual void OpenKeyboard(KeyboardLayout layout) = 0;
    virtual void CloseKeyboard() = 0;
    virtual bool KeyboardHoldsPointer() = 0;
    virtual bool KeyboardIsShown() = 0;

protected:
    ~EditBoxHost() = default;
};

// May be null.
void SetEditBoxHost(EditBoxHost* host);

// Tells the driver behind a text question which key is committing it, so that it can step the text itself.
inline constexpr uint64_t kEditBoxPlusKey = 1 << 1;
inline constexpr uint64_t kEditBoxMinusKey = 1 << 2;
uint64_t GetEditBoxState();

class CEditBox final : public CInteractiveControl {
public:
    explicit CEditBox(CView* parent);
    ~CEditBox() override;

    // Shows a password as asterisks.
    CTextBox& GetTextBox() const { return *textBox_; }

    void ApplyAttributes(Attributes attributes) override;
    void SetValue(GuiValue value) override;
    CView* GetContentContainer() override;
    void RefreshAppearance() override;

    void OnClick(const PointerEvent& event) override;
    void OnReleasedElsewhere(const PointerEvent& event) override;
    bool OnAction(EngineAction action) override;
    bool TypesWith(EngineAction action) const override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    bool IsPassword() const { return GetValueType() == GuiValueType::Password; }
    bool IsEditable() const { return IsEnabled() && Lengths().maximum > 0; }
    std::optional<NumberRange> Range() const;
    DisplayBase Base() const;
    TextLengths Lengths() const;

    bool Edit(EngineAction action);
    bool TypeKey(EngineAction action);
    std::optional<char16_t> AcceptCharacter(char16_t character, EngineAction action);
    bool TypeSpace();
    bool Erase();
    bool PlusOrMinus(EngineAction action);
    bool TypesPlusOrMinus(EngineAction action) const;
    void StartEdit();

    bool Enter();
    void CommitPendingEdit();
    void Commit();
    void CommitNumber(const NumberRange& range);
    void NotifyText();

    void SetCommitted(const GuiValue& value);
    void Revert();
    void ShowText();

    CTextBox* const textBox_;
    std::u16string committed_;
    std::u16string typed_;
    bool edited_ = false;
    bool commitOnChange_ = false;  // also: the first key replaces the text
    bool commitPassword_ = false;
};

}  // namespace ovani
