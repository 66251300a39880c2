#include "update/net/dhcp.h"

#include "platform/base/debug.h"
#include "platform/base/events.h"
#include "platform/base/services.h"
#include "platform/uefi/dhcp4.h"
#include "update/net/service.h"
#include "update/net/waiting.h"

namespace ovani::net {
namespace {

constexpr uint8_t kParameterRequestList = 55;
constexpr uint8_t kSubnetMaskOption = 1;
constexpr uint8_t kRouterOption = 3;
constexpr uint8_t kDnsServerOption = 6;
constexpr uint64_t kPollMilliseconds = 100;

struct RequestOption {
    efi::Dhcp4PacketOption header{kParameterRequestList, 3};
    uint8_t codes[3]{kSubnetMaskOption, kRouterOption, kDnsServerOption};
};

void PrintAddress(const Ipv4Address& address) {
    DebugPrint("    %d.%d.%d.%d\n", address.octets[0], address.octets[1], address.octets[2], address.octets[3]);
}

Status RunDiscovery(efi::Dhcp4Protocol* dhcp, efi::Dhcp4ModeData& mode, uint64_t milliseconds) {
    RequestOption request;
    efi::Dhcp4PacketOption* options[] = {&request.header};
    efi::Dhcp4ConfigData config = mode.config;
    config.optionCount = 1;
    config.options = options;
    if (const Status status = dhcp->Configure(dhcp, &config); Failed(status)) {
        DebugPrint("Cable_Init DHCP configurature fail -%r!\n", status);
        return status;
    }
    CompletionFlag completed;
    Event done = Event::Notifying([&completed] { completed.done = true; });
    if (!done) {
        DebugPrint("Cable_Init create event fail -%r!\n", Status::OutOfResources);
        return Status::OutOfResources;
    }
    if (const Status status = dhcp->Start(dhcp, done.Get()); Failed(status) && status != Status::AlreadyStarted) {
        DebugPrint("Cable_Init start fail -%r!\n", status);
        return status;
    }
    Event deadline = Event::After(milliseconds);
    while (!completed.done) {
        if (deadline.Check()) {
            DebugPrint("Cable_Init timeout fail -%r!\n", Status::Timeout);
            dhcp->Stop(dhcp);
            return Status::Timeout;
        }
        StallMilliseconds(kPollMilliseconds);
    }
    return dhcp->GetModeData(dhcp, &mode);
}

}  // namespace

Status ObtainLease(efi::Handle adapter, DhcpLease& lease, uint64_t milliseconds) {
    if (!adapter) {
        DebugPrint("Cable_Init invalid parameters!\n");
        return Status::InvalidParameter;
    }
    Instance<efi::Dhcp4Protocol> dhcp;
    if (const Status status = dhcp.Create(adapter, "Dhcp"); Failed(status)) {
        DebugPrint("Cable_Init create service child fail -%r!\n", status);
        return status;
    }
    efi::Dhcp4ModeData mode{};
    if (const Status status = dhcp->GetModeData(dhcp.Get(), &mode); Failed(status)) return status;
    if (mode.state == efi::Dhcp4State::Bound) {
        DebugPrint("Cable_Init DHCP already complete!\n");
    } else if (const Status status = RunDiscovery(dhcp.Get(), mode, milliseconds); Failed(status)) {
        return status;
    }
    if (mode.state != efi::Dhcp4State::Bound) {
        DebugPrint("Cable_Init DHCP ended unbound\n");
        return Status::NoResponse;
    }
    lease = {mode.clientAddress, mode.subnetMask, mode.routerAddress};
    DebugPrint("Cable_Init start success:\n");
    PrintAddress(lease.stationAddress);
    PrintAddress(lease.subnetMask);
    PrintAddress(lease.router);
    return Status::Success;
}

}  // namespace ovani::net
