// USB I/O: one interface of a USB device.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

struct UsbDeviceDescriptor {
    uint8_t length;
    uint8_t descriptorType;
    uint16_t bcdUsb;
    uint8_t deviceClass;
    uint8_t deviceSubClass;
    uint8_t deviceProtocol;
    uint8_t maxPacketSize0;
    uint16_t idVendor;
    uint16_t idProduct;
    uint16_t bcdDevice;
    uint8_t manufacturerString;
    uint8_t productString;
    uint8_t serialNumberString;
    uint8_t numConfigurations;
} __attribute__((packed));

struct UsbInterfaceDescriptor {
    uint8_t length;
    uint8_t descriptorType;
    uint8_t interfaceNumber;
    uint8_t alternateSetting;
    uint8_t numEndpoints;
    uint8_t interfaceClass;
    uint8_t interfaceSubClass;
    uint8_t interfaceProtocol;
    uint8_t interfaceString;
};

using UsbTransferCallback = Status (*)(void* data, size_t size, void* context, uint32_t result);

struct UsbIoProtocol {
    static constexpr Guid kGuid = MakeGuid("2B2F68D6-0CD2-44CF-8E8B-BBA20B1B5B75");

    UnusedMember UsbControlTransfer;
    UnusedMember UsbBulkTransfer;
    Status (*UsbAsyncInterruptTransfer)(UsbIoProtocol* self, uint8_t endpoint, bool isNewTransfer,
                                        size_t pollingInterval, size_t size, UsbTransferCallback callback,
                                        void* context);
    UnusedMember UsbSyncInterruptTransfer;
    UnusedMember UsbIsochronousTransfer;
    UnusedMember UsbAsyncIsochronousTransfer;
    Status (*UsbGetDeviceDescriptor)(UsbIoProtocol* self, UsbDeviceDescriptor* descriptor);
    UnusedMember UsbGetConfigDescriptor;
    Status (*UsbGetInterfaceDescriptor)(UsbIoProtocol* self, UsbInterfaceDescriptor* descriptor);
    UnusedMember UsbGetEndpointDescriptor;
    Status (*UsbGetStringDescriptor)(UsbIoProtocol* self, uint16_t language, uint8_t index, char16_t** text);
    Status (*UsbGetSupportedLanguages)(UsbIoProtocol* self, uint16_t** languages, uint16_t* tableSize);
    UnusedMember UsbPortReset;
};

}  // namespace efi
