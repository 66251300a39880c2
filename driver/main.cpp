// The entry point of OvaniSetup.efi.
#include "platform/base/debug.h"
#include "platform/libc/image.h"

namespace ovani {

Status ImageMain() {
    DebugPrint("Ovani Setup started\n");
    return Status::Success;
}

}  // namespace ovani
