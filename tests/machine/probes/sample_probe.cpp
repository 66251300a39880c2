// The sample form driver under the real firmware. With the variable `SampleSendForm` it shows its forms at once.
#include "platform/base/debug.h"
#include "platform/base/variables.h"
#include "platform/libc/image.h"
#include "tests/sample_driver/sample_driver.h"

namespace ovani {
namespace {

test::SampleDriver sample;

}  // namespace

Status ImageMain() {
    constexpr uint16_t kRefusedLevel = 13;
    sample.On(test::SampleQuestion::Level, efi::BrowserAction::Changing, [](const board::CallbackRequest& request) {
        const uint16_t level = *ReadAt<uint16_t>(AsBytes(request.value, sizeof level));
        DebugPrint("sample: level %u\n", level);
        return level == kRefusedLevel ? Status::InvalidParameter : Status::Success;
    });
    sample.On(test::SampleQuestion::Apply, efi::BrowserAction::Changed, [](const board::CallbackRequest& request) {
        DebugPrint("sample: apply\n");
        request.next = efi::BrowserActionRequest::FormApply;
        return Status::Success;
    });
    RETURN_IF_FAILED(sample.Install());
    if (ReadVariable(u"SampleSendForm", test::kSampleFormsetGuid))
        DebugPrint("sample: SendForm %r\n", sample.SendForm());
    return Status::Success;
}

}  // namespace ovani
