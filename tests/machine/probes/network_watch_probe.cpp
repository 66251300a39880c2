// Watches, twice a second, what a connection of the updater leaves on the machine: whether the PPPoE session record
// is valid, and how many TCP, UDP and managed-network instances exist. It logs a line whenever one of them changes.
#include <string>

#include "include/protocols/pppoe_session.h"
#include "platform/base/debug.h"
#include "platform/base/events.h"
#include "platform/base/format.h"
#include "platform/base/protocols.h"
#include "platform/libc/image.h"
#include "platform/uefi/managed_network.h"
#include "platform/uefi/tcp4.h"
#include "platform/uefi/udp4.h"

namespace ovani {
namespace {

constexpr uint64_t kPeriodMilliseconds = 500;

std::string Seen() {
    const auto* record = LocateProtocol<OvaniPppoeData>();
    const char* session = !record ? "absent" : record->valid ? "valid" : "invalid";
    return Format("pppoe %a, tcp %d, udp %d, mnp %d", session, int(HandlesWith<efi::Tcp4Protocol>().size()),
                  int(HandlesWith<efi::Udp4Protocol>().size()), int(HandlesWith<efi::ManagedNetworkProtocol>().size()));
}

void Look() {
    static std::string last;
    std::string now = Seen();
    if (now == last) return;
    DebugPrint("watch: %a\n", now);
    last = std::move(now);
}

}  // namespace

Status ImageMain() {
    static Event timer = Event::Notifying(Look);
    if (!timer) return Status::OutOfResources;
    Look();
    return timer.StartPeriodic(kPeriodMilliseconds);
}

}  // namespace ovani
