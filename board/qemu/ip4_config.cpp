#include "board/qemu/ip4_config.h"

#include <list>

#include "platform/base/bytes.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/uefi/network.h"

namespace ovani::board {
namespace {

/// What IP4 Config2 reports of an interface.
struct InterfaceInfo {
    char16_t name[32];
    uint8_t interfaceType;
    uint32_t hardwareAddressSize;
    efi::MacAddress hardwareAddress;
    efi::Ipv4Address stationAddress;
    efi::Ipv4Address subnetMask;
    uint32_t routeTableSize;
    void* routeTable;
};
static_assert(offsetof(InterfaceInfo, stationAddress) == 104 && sizeof(InterfaceInfo) == 128);

/// What IP4 Config reports: the same addresses, in its own record.
struct IpConfigData {
    efi::Ipv4Address stationAddress;
    efi::Ipv4Address subnetMask;
    uint32_t routeTableSize;
    void* routeTable;
};
static_assert(sizeof(IpConfigData) == 24);

struct Config2Protocol {
    efi::UnusedMember SetData;
    Status (*GetData)(Config2Protocol* self, uint32_t type, size_t* size, void* data);
};
constexpr uint32_t kInterfaceInfo = 0;

struct AdapterConfig : efi::Ip4ConfigProtocol {
    Config2Protocol* config2 = nullptr;
};

std::list<AdapterConfig>& Adapters() {
    static std::list<AdapterConfig> adapters;
    return adapters;
}

Status GetData(efi::Ip4ConfigProtocol* self, size_t* size, void* data) {
    if (!size) return Status::InvalidParameter;
    if (*size < sizeof(IpConfigData) || !data) {
        *size = sizeof(IpConfigData);
        return Status::BufferTooSmall;
    }
    auto* adapter = static_cast<AdapterConfig*>(self);
    Bytes info(sizeof(InterfaceInfo) + 256);
    size_t infoSize = info.size();
    if (const Status status = adapter->config2->GetData(adapter->config2, kInterfaceInfo, &infoSize, info.data());
        Failed(status))
        return status;
    const auto interface = ReadAt<InterfaceInfo>(info).value_or(InterfaceInfo{});
    if (interface.stationAddress == efi::Ipv4Address{}) return Status::NotStarted;
    const IpConfigData result{interface.stationAddress, interface.subnetMask, 0, nullptr};
    CopyBytes({static_cast<uint8_t*>(data), sizeof result}, BytesOf(result));
    *size = sizeof result;
    return Status::Success;
}

/// The platform configures its adapters by policy itself: a start finds it done.
Status Start(efi::Ip4ConfigProtocol*, efi::Event done, efi::Event) {
    if (!done) return Status::InvalidParameter;
    return Boot().SignalEvent(done);
}

Status Stop(efi::Ip4ConfigProtocol*) { return Status::Success; }

}  // namespace

Status InstallIp4Config() {
    for (efi::Handle handle : HandlesWith(efi::kIp4Config2ProtocolGuid)) {
        if (HasProtocol(handle, efi::Ip4ConfigProtocol::kGuid)) continue;
        AdapterConfig& adapter = Adapters().emplace_back();
        adapter.Start = Start;
        adapter.Stop = Stop;
        adapter.GetData = GetData;
        adapter.config2 = static_cast<Config2Protocol*>(ProtocolOn(handle, efi::kIp4Config2ProtocolGuid));
        if (const Status status =
                InstallProtocol(handle, efi::Ip4ConfigProtocol::kGuid, static_cast<efi::Ip4ConfigProtocol*>(&adapter));
            Failed(status))
            return status;
    }
    return Status::Success;
}

}  // namespace ovani::board
