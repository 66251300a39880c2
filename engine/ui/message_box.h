// A popup with a message, and below it a row of buttons, a progress bar or nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/memo.h"
#include "engine/ui/popup.h"
#include "include/box_type.h"
#include "include/key_record.h"
#include "include/protocols/post_services.h"

namespace ovani {

struct MessageBoxContent {
    std::u16string title{};
    std::u16string text{};
    BoxType type = BoxType::TextOnly;
    BoxColor color = BoxColor::Default;
    std::u16string legend{};                      // in the bottom border of a box without buttons
    std::vector<std::u16string> customButtons{};  // for BoxType::Custom
};

/// Reports `ui::ButtonChosen`. What the box covered comes back when it is destroyed.
class UiMessageBox : public UiPopup {
public:
    explicit UiMessageBox(MessageBoxContent content);
    ~UiMessageBox() override;

    /// Also flushes the screen.
    Status Draw() override;
    Status HandleAction(UiAction& action) override;

    /// The box keeps its width, and grows when the new text needs more rows.
    void SetText(std::u16string text);
    void SetProgress(uint64_t percent);
    bool HasButtons() const { return !buttons_.empty(); }

private:
    int ChooseWidth(std::u16string_view text) const;
    int CustomButtonSlot(int boxWidth) const;
    int ButtonColumn(size_t index, int boxWidth) const;
    bool ButtonsFit(int boxWidth) const;
    int RowsAroundText() const;
    void DrawButtons(int row);
    void DrawProgress(int row);

    BoxType layout_;
    std::u16string legend_;
    std::vector<std::u16string> buttons_;
    UiMemo memo_;
    uint8_t selection_ = kFirstButton;
    int percent_ = 0;
    PostState openedIn_;
    ScreenSnapshot covered_;
};

/// Runs the box until a button is chosen, and returns its index. `endsOnKey` sees every key; when it says true, the
/// box ends even without a button.
std::optional<uint8_t> MessageBoxModalLoop(UiMessageBox& box,
                                           const std::function<bool(const KeyRecord&)>& endsOnKey = {});

}  // namespace ovani
