// The driver itself, timed: run.py puts this image in the ROM in place of OvaniSetup.efi. The entry point runs once a
// boot, so its figure is one measurement against the median blend pass; the machine then goes on as it would.
#include "bench/blend_pass.h"
#include "driver/driver.h"
#include "platform/base/debug.h"
#include "platform/base/services.h"
#include "platform/libc/image.h"

namespace ovani {

Status ImageMain() {
    const uint64_t start = bench::Ticks();
    const Status status = StartDriver(ImageHandle());
    const uint64_t entry = bench::Ticks() - start;
    DebugPrint("Ovani Setup started: %r\n", status);
    const uint64_t pass = bench::BlendPassTicks();
    bench::ReportHundredths("driver_entry", entry * 100 / (pass == 0 ? 1 : pass), 25);
    DebugPrint("bench: done\n");
    return status;
}

}  // namespace ovani
