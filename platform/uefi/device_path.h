// Device path nodes. Walk them with platform/base/device_path.h.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

enum class DevicePathType : uint8_t { Hardware = 1, Acpi = 2, Messaging = 3, Media = 4, Bbs = 5, End = 0x7F };

/// The type and subtype of a node.
struct DevicePathKind {
    DevicePathType type;
    uint8_t subType;
};

inline constexpr DevicePathKind kPciNode{DevicePathType::Hardware, 1};
inline constexpr DevicePathKind kPcCardNode{DevicePathType::Hardware, 2};
inline constexpr DevicePathKind kMemoryMappedNode{DevicePathType::Hardware, 3};
inline constexpr DevicePathKind kHardwareVendorNode{DevicePathType::Hardware, 4};
inline constexpr DevicePathKind kAcpiNode{DevicePathType::Acpi, 1};
inline constexpr DevicePathKind kAtapiNode{DevicePathType::Messaging, 1};
inline constexpr DevicePathKind kScsiNode{DevicePathType::Messaging, 2};
inline constexpr DevicePathKind kFibreChannelNode{DevicePathType::Messaging, 3};
inline constexpr DevicePathKind kFirewireNode{DevicePathType::Messaging, 4};
inline constexpr DevicePathKind kUsbNode{DevicePathType::Messaging, 5};
inline constexpr DevicePathKind kI2oNode{DevicePathType::Messaging, 6};
inline constexpr DevicePathKind kInfiniBandNode{DevicePathType::Messaging, 9};
inline constexpr DevicePathKind kMessagingVendorNode{DevicePathType::Messaging, 10};
inline constexpr DevicePathKind kMacAddressNode{DevicePathType::Messaging, 11};
inline constexpr DevicePathKind kIpv4Node{DevicePathType::Messaging, 12};
inline constexpr DevicePathKind kIpv6Node{DevicePathType::Messaging, 13};
inline constexpr DevicePathKind kUartNode{DevicePathType::Messaging, 14};
inline constexpr DevicePathKind kUsbClassNode{DevicePathType::Messaging, 15};
inline constexpr DevicePathKind kUsbWwidNode{DevicePathType::Messaging, 16};
inline constexpr DevicePathKind kLogicalUnitNode{DevicePathType::Messaging, 17};
inline constexpr DevicePathKind kSataNode{DevicePathType::Messaging, 18};
inline constexpr DevicePathKind kIscsiNode{DevicePathType::Messaging, 19};
inline constexpr DevicePathKind kNvmeNode{DevicePathType::Messaging, 23};
inline constexpr DevicePathKind kHardDriveNode{DevicePathType::Media, 1};
inline constexpr DevicePathKind kCdRomNode{DevicePathType::Media, 2};
inline constexpr DevicePathKind kMediaVendorNode{DevicePathType::Media, 3};
inline constexpr DevicePathKind kFilePathNode{DevicePathType::Media, 4};
inline constexpr DevicePathKind kFirmwareFileNode{DevicePathType::Media, 6};
inline constexpr DevicePathKind kFirmwareVolumeNode{DevicePathType::Media, 7};
inline constexpr DevicePathKind kBbsNode{DevicePathType::Bbs, 1};
inline constexpr DevicePathKind kEndInstanceNode{DevicePathType::End, 0x01};
inline constexpr DevicePathKind kEndNode{DevicePathType::End, 0xFF};

/// The header of every node; the protocol's interface is the first node of a path.
struct DevicePath {
    static constexpr Guid kGuid = MakeGuid("09576E91-6D3F-11D2-8E39-00A0C969723B");

    uint8_t type;
    uint8_t subType;
    uint16_t length;
} __attribute__((packed));

struct DevicePathToTextProtocol {
    static constexpr Guid kGuid = MakeGuid("8B843E20-8132-4852-90CC-551A4E4A7F1C");

    /// Both return a pool buffer that the caller frees.
    char16_t* (*ConvertDeviceNodeToText)(const DevicePath* node, bool displayOnly, bool allowShortcuts);
    char16_t* (*ConvertDevicePathToText)(const DevicePath* path, bool displayOnly, bool allowShortcuts);
};

}  // namespace efi
