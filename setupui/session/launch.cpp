#include "setupui/session/launch.h"

#include "gui/core/frame_buffer.h"
#include "gui/core/screen.h"
#include "platform/uefi/graphics_output.h"
#include "post/boot/launcher.h"
#include "setupui/session/pointer_device.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"

namespace ovani {

Status RunWithScreenSaved(const std::function<Status()>& launch) {
    efi::GraphicsOutputProtocol* output = GetFrameBuffer().GetOutput();
    const uint32_t mode = output->mode->mode;
    const PointerPause pause;
    const Status status = launch();

    // The toolkit still has its last frame, so there is nothing else to save.
    if (output->mode->mode != mode) output->SetMode(output, mode);
    GetScreen().InvalidateAll();
    return status;
}

Status LaunchFromSetup(const std::function<Status()>& launch) {
    const Status status = RunWithScreenSaved(launch);
    if (CurrentPage) RefreshNodeTexts(*CurrentPage);
    ShowCurrentPage();
    return status;
}

Status BootEntryFromSetup(size_t position) {
    return LaunchFromSetup([position] { return BootEntryByPosition(position); });
}

}  // namespace ovani
