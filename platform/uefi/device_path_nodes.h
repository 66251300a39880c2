// The fields of device path nodes, without the header and as far as anything here reads them.
#pragma once

#include "platform/uefi/device_path.h"

namespace efi {

#pragma pack(push, 1)

struct PciNode {
    uint8_t function;
    uint8_t device;
};

struct AtapiNode {
    uint8_t secondary;
    uint8_t slave;
    uint16_t lun;
};

struct ScsiNode {
    uint16_t target;
    uint16_t lun;
};

struct FibreChannelNode {
    uint32_t reserved;
    uint64_t worldWideName;
    uint64_t lun;
};

struct UsbNode {
    uint8_t parentPort;
    uint8_t interface;
};

struct InfiniBandNode {
    uint32_t resourceFlags;
    uint8_t portGid[16];
    uint64_t serviceId;
    uint64_t targetPortId;
    uint64_t deviceId;
};

struct MacAddressNode {
    uint8_t address[32];
    uint8_t interfaceType;
};

struct Ipv4Node {
    uint8_t localAddress[4];
    uint8_t remoteAddress[4];
    uint16_t localPort;
};

struct Ipv6Node {
    uint8_t localAddress[16];
    uint8_t remoteAddress[16];
    uint16_t localPort;
};

struct UartNode {
    uint32_t reserved;
    uint64_t baudRate;
};

/// A field with all bits set matches any device.
struct UsbClassNode {
    uint16_t vendorId;
    uint16_t productId;
    uint8_t deviceClass;
    uint8_t deviceSubClass;
    uint8_t deviceProtocol;
};

/// The serial number follows, in UCS-2.
struct UsbWwidNode {
    uint16_t interface;
    uint16_t vendorId;
    uint16_t productId;
};

struct SataNode {
    uint16_t hbaPort;
    uint16_t multiplierPort;
    uint16_t lun;
};

struct IscsiNode {
    uint16_t protocol;
    uint16_t loginOptions;
    uint64_t lun;
};

enum class PartitionSignature : uint8_t { None = 0, Mbr = 1, Gpt = 2 };

struct HardDriveNode {
    uint32_t partitionNumber;
    uint64_t partitionStart;
    uint64_t partitionSize;
    Guid signature;  // an MBR's is the first 32 bits
    uint8_t partitionFormat;
    PartitionSignature signatureType;
};
static_assert(sizeof(HardDriveNode) == 38);

/// A description in ASCII follows.
struct BbsNode {
    uint16_t deviceType;
    uint16_t statusFlags;
};

#pragma pack(pop)

}  // namespace efi
