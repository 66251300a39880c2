// Brings a PPPoE session up on the first adapter with the test's account, as the internet update page does, and
// then gives the platform's IPv4 stack the address that IPCP assigned, so that the concentrator can ping it.
#include <cstring>

#include "include/protocols/pppoe_session.h"
#include "platform/base/debug.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/libc/image.h"
#include "update/net/pppoe/connection.h"

namespace ovani {
namespace {

/// The members of IP4 Config2 that the probe sets.
struct Ip4Config2Protocol {
    enum class DataType : uint32_t { Policy = 1, ManualAddress = 2, Gateway = 3 };
    Status (*SetData)(Ip4Config2Protocol* self, DataType type, size_t size, const void* data);
};

struct ManualAddress {
    efi::Ipv4Address address;
    efi::Ipv4Address mask;
};

Status ConfigureAddress(efi::Handle adapter, const efi::Ipv4Address& address) {
    auto* config = static_cast<Ip4Config2Protocol*>(ProtocolOn(adapter, efi::kIp4Config2ProtocolGuid));
    if (!config) return Status::NotFound;
    const uint32_t kStatic = 0;
    RETURN_IF_FAILED(config->SetData(config, Ip4Config2Protocol::DataType::Policy, sizeof kStatic, &kStatic));
    const ManualAddress manual{address, {{255, 255, 255, 0}}};
    const Status status = config->SetData(config, Ip4Config2Protocol::DataType::ManualAddress, sizeof manual, &manual);
    // A manual address may be taken only after its duplicate check, which ends on its own.
    return status == Status::NotReady ? Status::Success : status;
}

}  // namespace

Status ImageMain() {
    PppoeProtocol pppoe = net::MakePppoeProtocol(ImageHandle());
    size_t count = 0;
    efi::Handle* adapters = nullptr;
    RETURN_IF_FAILED(pppoe.PPPOEDeviceHandle(&pppoe, &count, &adapters));
    const efi::Handle adapter = adapters[0];
    FreePool(adapters);
    PppoeConfig config{};
    std::strcpy(config.loginName, "ovani");
    std::strcpy(config.loginPassword, "pass-word");
    net::PppoeService* service = nullptr;
    Status status = pppoe.PPPOEInit(&pppoe, adapter, &service, &config);
    DebugPrint("pppoe: init %r\n", status);
    if (Failed(status)) return status;
    status = pppoe.Discovery(&pppoe, service);
    DebugPrint("pppoe: discovery %r\n", status);
    efi::Ipv4Address address{};
    efi::Ipv4Address dns{};
    if (!Failed(status)) {
        status = pppoe.Session(&pppoe, service, &address, &dns);
        const auto& a = address.octets;
        const auto& d = dns.octets;
        DebugPrint("pppoe: session %r, address %d.%d.%d.%d, dns %d.%d.%d.%d\n", status, a[0], a[1], a[2], a[3], d[0],
                   d[1], d[2], d[3]);
    }
    if (Failed(status)) {
        DebugPrint("pppoe: stop %r\n", pppoe.Stop(&pppoe, service));
        return status;
    }
    // The session stays up, and its service with it, for the concentrator's ping.
    DebugPrint("pppoe: address configured %r\n", ConfigureAddress(adapter, address));
    return Status::Success;
}

}  // namespace ovani
