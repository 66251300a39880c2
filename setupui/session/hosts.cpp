#include "setupui/session/hosts.h"

#include "engine/browser/hosts.h"
#include "engine/browser/notice.h"
#include "engine/core/hooks.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/hii/strings.h"
#include "engine/ui/messages.h"
#include "gui/controls/clock_widget.h"
#include "gui/controls/edit_box.h"
#include "gui/core/application.h"
#include "gui/core/screen.h"
#include "setupui/advanced/navigation.h"
#include "setupui/session/features.h"
#include "setupui/session/post_boxes.h"
#include "setupui/session/session.h"
#include "setupui/tree/page_switch.h"
#include "strings/advanced_mode.h"

namespace ovani {
namespace {

class BrowserSide final : public SetupHost {
    bool IsRunning() const override { return IsSetupRunning(); }
    Status RunGraphicalSetup() override { return ovani::RunGraphicalSetup(); }
    void PrepareSetupEntry() override { ovani::PrepareSetupEntry(); }
    void ConfirmResetWithoutSaving() override { Confirm(msg::kResetWithoutSaving, ConfirmAction::ResetWithoutSaving); }
    void ConfirmSaveAndExit() override { Confirm(msg::kSaveAndExit, ConfirmAction::SaveAndExit); }
    void ConfirmExitWithoutSaving() override { Confirm(msg::kExitWithoutSaving, ConfirmAction::ExitWithoutSaving); }
    void LeaveCurrentForm() override { ovani::LeaveCurrentForm(); }
    // Nothing tells where the driver drew, so the whole frame is shown again on the next pass.
    void ShowAgainAfterDriver() override {
        if (IsSetupRunning()) GetScreen().InvalidateAll();
    }

    // Drivers are also called back when there is no screen to ask on.
    static void Confirm(const MessageDescriptor& question, ConfirmAction action) {
        if (ShownPage()) Features().confirm(question, action);
    }
};

class ToolkitSide final : public GuiHost {
    EngineAction MapKeyToAction(const KeyRecord& key) override { return HookMapKeyToAction(key); }

    // Pages are switched at once, so all that is pending here is the memory of those that were freed.
    void RunPendingPageSwitch() override { CollectFreedNodes(); }

    void ApplyFormsetChanges() override {
        if (DrainPackageNotifies()) RebindPageItems();
    }
};

// Pages are built when they are shown, and the frame catches up once after the whole drain.
class FormsetSide final : public FormsetListener {
    void OnPageRemoved(const PageRecord& page) override { ForgetAdvancedPage(page); }
    void RebindPageItems() override {}
    void BuildAdvancedPage(PageRecord&) override {}
    void ShowAdvancedPage(PageIndex index) override { ovani::ShowAdvancedPage(index); }
};

class EditBoxSide final : public EditBoxHost {
    void ReportInvalidRange(ItemDescriptor* item) override {
        const WeakNode page = ShownPage();
        const WeakNode node = item ? &item->Node() : nullptr;
        ShowNotice(GetString(msg::kInvalidInputRange.title), GetString(msg::kInvalidInputRange.text));
        ShowPage(page, node);
    }
    void OpenKeyboard(KeyboardLayout layout) override { Features().openKeyboard(layout); }
    void CloseKeyboard() override { Features().closeKeyboard(); }
    bool KeyboardHoldsPointer() override { return Features().keyboardHoldsPointer(); }
    bool KeyboardIsShown() override { return Features().isKeyboardOpen(); }
};

std::u16string WeekdayName(int weekday) {
    static_assert(str::kSaturday == str::kSunday + 6);
    return GetString(static_cast<efi::StringId>(str::kSunday + weekday));
}

BrowserSide browserSide;
ToolkitSide toolkitSide;
FormsetSide formsetSide;
EditBoxSide editBoxSide;

}  // namespace

SetupHost& GraphicalSetupHost() { return browserSide; }

SessionHosts::SessionHosts() {
    GetGuiApplication().SetHost(&toolkitSide);
    SetEditBoxHost(&editBoxSide);
    SetWeekdayNamer(WeekdayName);
    SetFormsetListener(&formsetSide);
    StandInForPostServices();
}

SessionHosts::~SessionHosts() {
    GiveBackPostServices();
    SetFormsetListener(nullptr);
    SetEditBoxHost(nullptr);
    GetGuiApplication().SetHost(nullptr);
}

}  // namespace ovani
