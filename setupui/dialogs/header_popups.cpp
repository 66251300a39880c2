#include "setupui/dialogs/header_popups.h"

#include <algorithm>

#include "engine/forms/tables.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/variables/cache.h"
#include "gui/view/view.h"
#include "include/variables/led.h"
#include "setupui/advanced/frame.h"
#include "setupui/advanced/header_buttons.h"
#include "setupui/dialogs/dialog_rows.h"
#include "setupui/dialogs/modal.h"
#include "setupui/questions/question_values.h"
#include "setupui/session/features.h"
#include "setupui/tree/binding.h"
#include "strings/dialogs.h"

namespace ovani {
namespace {

constexpr int kLanguageListWidth = 250;
constexpr int kLedListWidth = 160;
constexpr int kEmptyListHeight = 30;

// The page is clear, and covers the screen so that the click that closes the list presses nothing behind it.
constexpr PageRow kPage[] = {DialogRoot(ClosePopup)};
constexpr Style kList{&theme::kOptionList, {{Attribute::CloseOnOutsideClick, true}}};

void ShowListBelow(const ItemNode& button, int width, OneOfOptions choices, size_t chosen, ItemHandler onPick) {
    ItemNode& page = BuildPage(kPage);
    ItemNode& list = AppendRow(page, {.control = GuiControlType::OptionList,
                                      .box = {.width = width, .height = kEmptyListHeight},
                                      .style = {&kList},
                                      .handler = onPick});
    list.Board().SetValue(chosen < choices.texts.size() ? chosen : 0);
    list.Board().SetOptions(std::move(choices));
    SyncNodeWidgets(page);
    const PopupPlace place = PopupPlaceBelow(button);
    list.View()->SetPosition(std::min(place.x, page.View()->GetWidth() - list.View()->GetWidth()), place.y);
    ShowPopup(page);
}

void ChooseLanguage(BoardItem& list) {
    VariableFieldSet(var::kLanguage, 0, BytesOf(static_cast<uint16_t>(list.Value().Number())));
    AdoptChosenLanguage();
    ClosePopup();
    ShowRefreshedPage();
}

std::optional<uint32_t> FindLedVariable() {
    const auto index = Tables().FindVariable(SetupLedData::kName, SetupLedData::kGuid);
    return index && WorkingCache().View(*index).size() >= sizeof(SetupLedData) ? index : std::nullopt;
}

SetupLedData WorkingLedData(uint32_t variable) { return *ReadAt<SetupLedData>(WorkingCache().View(variable)); }

void ChooseLedMode(BoardItem& list) {
    if (const auto variable = FindLedVariable()) {
        SetupLedData led = WorkingLedData(*variable);
        led.mode = led.modeCopy = static_cast<uint8_t>(list.Value().Number());
        VariableFieldUpdate(*variable, 0, BytesOf(led));
    }
    ClosePopup();
    ShowRefreshedPage();
}

}  // namespace

void ShowLanguagePopup(ItemNode& button) {
    OneOfOptions names;
    for (const LanguageRecord& language : Languages()) names.texts.push_back(language.name);
    uint16_t chosen = 0;
    VariableFieldGet(var::kLanguage, 0, MutableBytesOf(chosen));
    ShowListBelow(button, kLanguageListWidth, std::move(names), chosen, ChooseLanguage);
}

void ShowLedPopup(ItemNode& button) {
    const auto variable = FindLedVariable();
    OneOfOptions modes;
    if (variable) modes.texts = {GetString(str::kLedOff), GetString(str::kLedOn)};
    ShowListBelow(button, kLedListWidth, std::move(modes), variable ? WorkingLedData(*variable).mode : 0,
                  ChooseLedMode);
}

void OnLedKey() {
    ItemNode* button = nullptr;
    if (IsAdvancedFrameShown()) button = AdvancedLedButton();
    if (Features().isEasyModeShown()) button = Features().easyModeLedButton();
    if (button) ShowLedPopup(*button);
}

}  // namespace ovani
