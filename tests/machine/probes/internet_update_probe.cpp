// Runs the internet update's road over the platform's network stack: DHCP, the resolver, the index and the download of
// the image, which its archive has checked; the board has not, so no copy of it reaches a stick. Each step's outcome
// goes to the log for the test to read.
#include "include/firmware_identity.h"
#include "platform/base/debug.h"
#include "platform/base/services.h"
#include "platform/libc/image.h"
#include "update/internet/connection.h"
#include "update/internet/network_stack.h"

namespace ovani {
namespace {

uint32_t Crc32(ByteSpan bytes) {
    uint32_t crc = 0;
    if (!bytes.empty()) Boot().CalculateCrc32(bytes.data(), bytes.size(), &crc);
    return crc;
}

}  // namespace

Status ImageMain() {
    // A stack that is off is turned on, with a reset after which this probe runs again.
    const bool on = EnsureNetworkStackEnabled([] {
        DebugPrint("net: the stack is off; turning it on\n");
        return true;
    });
    DebugPrint("net: stack %a\n", on ? "on" : "left off");
    uint64_t running = 0;
    for (const char digit : RunningFirmware().Version()) running = running * 10 + uint64_t(digit - '0');
    const UpdateServer server = ChooseUpdateServer();
    // The addresses of QEMU's user network: the server's side is also its gateway and the resolver.
    const FixedAddresses fixed{{{10, 0, 2, 15}}, {{255, 255, 255, 0}}, {{10, 0, 2, 2}}, {{10, 0, 2, 2}}};
    for (const ConnectionMode mode : {ConnectionMode::FixedAddresses, ConnectionMode::Dhcp}) {
        NetworkConnection connection;
        DebugPrint("net: install %r\n", connection.InstallProtocols());
        const BringUpOutcome outcome = connection.Connect(mode, fixed, server.host);
        DebugPrint("net: connect %r %a\n", outcome.status, outcome.statusLine);
        if (Failed(outcome.status)) continue;
        NetResult result{};
        const auto offer = connection.CheckIndex(server, "Brask-M100-ORBIT", running, result);
        if (!offer) {
            DebugPrint("net: result %d\n", int(result));
            continue;
        }
        DebugPrint("net: offer %u %a\n", offer->version, offer->path);
        const Bytes image = connection.Download(server, *offer);
        DebugPrint("net: image %u bytes, crc %x\n", image.size(), Crc32(image));
    }
    DebugPrint("probe done\n");
    return Status::Success;
}

}  // namespace ovani
