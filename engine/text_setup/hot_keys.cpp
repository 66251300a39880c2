#include "engine/text_setup/hot_keys.h"

#include "engine/core/hooks.h"
#include "engine/input/keys.h"
#include "engine/text_setup/application.h"
#include "engine/ui/action.h"
#include "engine/ui/messages.h"
#include "engine/variables/save.h"
#include "platform/uefi/simple_text_input.h"

namespace ovani {

namespace text_command {
void ShowGeneralHelp() { ShowMessageBox(msg::kGeneralHelp, BoxType::OkLeftAligned); }
void LoadPreviousValues() { static_cast<void>(DiscardChanges(true)); }
void LoadFailSafeDefaults() { ApplyDefaults(ManufacturingDefaults(), &msg::kLoadFailSafeDefaults); }
void LoadOptimizedDefaults() {
    HookCallWithArgs(hook::kLoadDefaults, RunSaveChangesHook, StandardDefaults(), &msg::kLoadOptimizedDefaults);
}
void SaveAndExit() { TextSetupSaveAndExit(&msg::kSaveAndExit); }
void SaveAndReset() { TextSetupSaveAndExit(&msg::kSaveAndReset); }
void ExitWithoutSaving() { TextSetupSetExit(ovani::ExitWithoutSaving()); }
void ResetWithoutSaving() {
    if (AskYesNo(msg::kResetWithoutSaving)) TextSetupSetExit(true);
}
}  // namespace text_command

namespace {

using namespace text_command;

// F3, F4, F6 to F9 and F12 open favourites, the LED popup, the fan page, the other mode, the boot menu, search and the
// screen capture of the graphical setup; the text screen takes them without acting, as it takes F11.
constexpr HotKeyRow kHotKeys[] = {
    {efi::kScanF3, 0, 0, nullptr},
    {efi::kScanF4, 0, 0, nullptr},
    {efi::kScanF7, 0, 0, nullptr},
    {efi::kScanF8, 0, 0, nullptr},
    {efi::kScanF9, 0, 0, nullptr},
    {efi::kScanF12, 0, 0, nullptr},
    {efi::kScanF6, 0, 0, nullptr},
    {efi::kScanF10, 0, 0, SaveAndExit},
    {efi::kScanF2, 0, 0, LoadPreviousValues},
    {efi::kScanF5, 0, 0, LoadOptimizedDefaults},
    {efi::kScanF1, 0, 0, ShowGeneralHelp},
    {efi::kScanEsc, 0, 0, PageGoBack},
    {efi::kScanF11, 0, 0, nullptr},
};

void ClickInControlsArea(const UiAction& action, const CellArea&) {
    if (action.Mouse() && action.Mouse()->event == MouseEvent::RightClick) TextSetupSetExit(ovani::ExitWithoutSaving());
}

// The rows of the key legend that a click runs, counted from the top of the area.
enum LegendRow : int { kHelpRow = 4, kPreviousValuesRow, kDefaultsRow, kSaveRow, kExitRow };

void ClickInKeyHelp(const UiAction& action, const CellArea& area) {
    const EngineAction meaning = action.Meaning();
    if (!action.Mouse() || (meaning != EngineAction::PointerClick && meaning != EngineAction::Enter)) return;
    const bool onRootPage = TextSetupCurrentPage() == kRootPage;
    switch (action.Mouse()->cell.row - area.row) {
        case kHelpRow:
            if (!onRootPage) ShowGeneralHelp();
            break;
        case kPreviousValuesRow:
            if (!onRootPage) LoadPreviousValues();
            break;
        case kDefaultsRow:
            if (!onRootPage) LoadOptimizedDefaults();
            break;
        case kSaveRow:
            SaveAndExit();
            break;
        case kExitRow:
            PageGoBack();
            break;
        default:
            break;
    }
}

/// Bounds inclusive, as the areas are drawn: (left, top) to (right, bottom).
constexpr CellArea Span(int left, int top, int right, int bottom) {
    return {left, top, right - left + 1, bottom - top + 1};
}

constexpr HotClickRow kHotClicks[] = {
    {Span(1, 3, 65, 29), ClickInControlsArea}, {Span(67, 3, 99, 14), nullptr}, {Span(67, 16, 99, 29), ClickInKeyHelp},
    {Span(1, 3, 52, 21), ClickInControlsArea}, {Span(54, 3, 78, 11), nullptr}, {Span(54, 13, 78, 21), ClickInKeyHelp},
};

}  // namespace

std::span<const HotKeyRow> HotKeyTable() { return kHotKeys; }
std::span<const HotClickRow> HotClickTable() { return kHotClicks; }

bool IsHotKey(const KeyRecord& key) {
    for (const HotKeyRow& row : kHotKeys) {
        if (KeyMatches(key, {row.scanCode, row.character, row.shiftState})) return true;
    }
    return false;
}

}  // namespace ovani
