// A driver that opens the setup over its own forms again and again. Its "Apply" asks for a second setup from inside
// the first, and switching its mode takes its forms away.
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/libc/image.h"
#include "platform/uefi/hii_database.h"
#include "tests/sample_driver/sample_driver.h"

namespace ovani {
namespace {

constexpr int kOpenings = 6;

test::SampleDriver sample;

}  // namespace

Status ImageMain() {
    sample.On(test::SampleQuestion::Apply, efi::BrowserAction::Changed, [](const board::CallbackRequest&) {
        DebugPrint("probe: nesting\n");
        DebugPrint("probe: nested %r\n", sample.SendForm());
        return Status::Success;
    });
    sample.On(test::SampleQuestion::Mode, efi::BrowserAction::Changed, [](const board::CallbackRequest&) {
        auto* database = LocateProtocol<efi::HiiDatabaseProtocol>();
        DebugPrint("probe: removed %r\n", database->RemovePackageList(database, sample.Forms()));
        return Status::Success;
    });
    RETURN_IF_FAILED(sample.Install());
    for (int opening = 1; opening <= kOpenings; ++opening)
        DebugPrint("probe: opening %d %r\n", opening, sample.SendForm());
    return Status::Success;
}

}  // namespace ovani
