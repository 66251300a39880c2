// Runs the internet update's road over PPPoE with the test's account: the session, the resolver and the HTTP
// connection through it, the index and the download. Each step's outcome goes to the log for the test to read.
#include "include/firmware_identity.h"
#include "platform/base/debug.h"
#include "platform/base/services.h"
#include "platform/libc/image.h"
#include "update/internet/connection.h"

namespace ovani {

Status ImageMain() {
    uint64_t running = 0;
    for (const char digit : RunningFirmware().Version()) running = running * 10 + uint64_t(digit - '0');
    const UpdateServer server = ChooseUpdateServer();
    NetworkConnection connection;
    DebugPrint("net: install %r\n", connection.InstallProtocols());
    PppoeAccount account{u"ovani", u"pass-word"};
    const BringUpOutcome outcome = connection.Connect(ConnectionMode::Pppoe, {}, server.host, account);
    account.Wipe();
    DebugPrint("net: connect %r %a\n", outcome.status, outcome.statusLine);
    if (Succeeded(outcome.status)) {
        NetResult result{};
        const auto offer = connection.CheckIndex(server, "Brask-M100-ORBIT", running, result);
        if (offer) {
            DebugPrint("net: offer %u %a\n", offer->version, offer->path);
            const Bytes image = connection.Download(server, *offer);
            uint32_t crc = 0;
            if (!image.empty()) Boot().CalculateCrc32(image.data(), image.size(), &crc);
            DebugPrint("net: image %u bytes, crc %x\n", image.size(), crc);
        } else {
            DebugPrint("net: result %d\n", int(result));
        }
    }
    connection.TearDown();
    DebugPrint("probe done\n");
    return Status::Success;
}

}  // namespace ovani
