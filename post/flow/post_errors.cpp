/*
 * Lets the platform report its POST errors and, if one waits for the user, asks whether to enter
 * setup. The report and the check are two protocols that share the record passed to Check; unless
 * both are there, nothing happens. Bytes of the "Setup" variable decide whether a PostOnly flow
 * reports at all, and can by themselves make an error wait.
 */
#include "post/flow/post_errors.h"

#include <optional>

#include "engine/text/screen.h"
#include "include/variables/setup.h"
#include "platform/base/protocols.h"
#include "platform/base/variables.h"
#include "platform/uefi/runtime_services.h"
#include "post/flow/boot_flows.h"
#include "post/flow/flow_state.h"
#include "post/screen/boot_graphics_table.h"

namespace ovani {
namespace {

constexpr char16_t kCmosFailFlagName[] = u"CMOSfailflag";
constexpr Guid kCmosFailFlagGuid = MakeGuid("C89DC9C7-5105-472C-A743-B1621E142B41");
constexpr size_t kSetupSize = 454;

// Bytes of "Setup" that decide about the errors.
constexpr size_t kErrorReporting = 4;
constexpr size_t kErrorReportingMode = 5;
constexpr uint8_t kErrorReportingOff = 2;
constexpr size_t kErrorSource = 364;
constexpr uint8_t kErrorSourceValue = 11;
constexpr size_t kErrorSourceSet = 365;

uint8_t SetupByte(const std::optional<Bytes>& setup, size_t offset) {
    return setup && setup->size() > offset ? (*setup)[offset] : 0;
}

}  // namespace

void HandlePostErrors() {
    auto* report = LocateProtocol<PostErrorReportProtocol>();
    auto* check = LocateProtocol<PostErrorCheckProtocol>();
    if (!report || !check) return;

    std::optional<Bytes> setup = ReadVariable(u"Setup", kSetupVariableGuid);
    // A larger variable is treated as missing. SetupByte then answers 0, as it does for an offset
    // past the end of a short one.
    if (setup && setup->size() > kSetupSize) setup.reset();
    if (StoredBootFlowVariable() == BootFlow::PostOnly) {
        if (SetupByte(setup, kErrorReporting) != 0 && SetupByte(setup, kErrorReportingMode) != kErrorReportingOff) {
            report->Report();
        }
        report->errorShown = 0;
    } else {
        report->Report();
    }

    if (Failed(check->Check(report))) return;
    const bool errorWaits =
        report->errorShown == 1 || report->errorPending == 1 ||
        (SetupByte(setup, kErrorSourceSet) == 1 && SetupByte(setup, kErrorSource) == kErrorSourceValue);
    if (!errorWaits) return;
    ScreenClearGraphics();
    MarkBgrtNotDisplayed();
    uint8_t enterSetup = 0;
    if (report->AskForSetup(&enterSetup) == PostErrorReportProtocol::kEnterSetup || enterSetup == 1) {
        // State and variable both go back to Normal because RunBootFlow comes next: a stored
        // NoWait or PostOnly would clear the setup request again.
        PostFlowState& flow = PostFlow();
        flow.enterSetupRequest = true;
        flow.bootFlowRequest = BootFlow::Normal;
        static_cast<void>(WriteBootFlow(BootFlow::Normal));
    }
    // Reached once the user has been asked, whatever the answer was.
    if (std::optional<Bytes> cmos = ReadVariable(kCmosFailFlagName, kCmosFailFlagGuid); cmos && cmos->size() == 2) {
        if ((*cmos)[1] == 1) {
            (*cmos)[1] = 0;
            static_cast<void>(WriteVariable(kCmosFailFlagName, kCmosFailFlagGuid, efi::kVariableNvBsRt, *cmos));
        }
    }
}

}  // namespace ovani
