// The entry point of OvaniSetup.efi.
#include "driver/driver.h"
#include "platform/base/debug.h"
#include "platform/base/services.h"
#include "platform/libc/image.h"

namespace ovani {

Status ImageMain() {
    const Status status = StartDriver(ImageHandle());
    DebugPrint("Ovani Setup started: %r\n", status);
    return status;
}

}  // namespace ovani
