#include "post/devices/names.h"

#include <gtest/gtest.h>

#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/device_path_nodes.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/pci_io.h"
#include "tests/post/boot_fixture.h"

namespace ovani {
namespace {

class DeviceNames : public test::BootTest {
protected:
    efi::Handle HandleWith(DevicePath path) {
        efi::Handle handle = nullptr;
        InstallProtocol(handle, efi::DevicePath::kGuid, const_cast<efi::DevicePath*>(paths.emplace_back(path).Get()));
        return handle;
    }

    std::string ConnectionOf(efi::DevicePathKind kind, const Bytes& node, uint16_t bbsIndex = 0) {
        const DevicePath path = fake::PciPath(static_cast<uint8_t>(paths.size()), 0).Append(kind, node);
        return ToUtf8(GetConnectionName(HandleWith(path), bbsIndex, channels).value_or(u"-"));
    }

    std::list<DevicePath> paths;
    std::vector<efi::HddInfo> channels{2};
};

TEST_F(DeviceNames, AConnectionIsNamedByItsLastBus) {
    channels[0].identifyDrive[0][76] = 0x0006;
    channels[1].identifyDrive[1][76] = 0xFFFF;
    EXPECT_EQ(ConnectionOf(efi::kAtapiNode, {0, 0, 0, 0}, 1), "SATA 0");
    EXPECT_EQ(ConnectionOf(efi::kAtapiNode, {1, 1, 0, 0}, 4), "Secondary Slave");
    EXPECT_EQ(ConnectionOf(efi::kAtapiNode, {0, 1, 0, 0}, 200), "Primary Slave");
    EXPECT_EQ(ConnectionOf(efi::kAtapiNode, {9, 9, 0, 0}), "-");
    EXPECT_EQ(ConnectionOf(efi::kScsiNode, {3, 0, 1, 0}), "SCSI 3 LUN 1");
    EXPECT_EQ(ConnectionOf(efi::kUsbClassNode, {0, 0, 0, 0, 8, 0, 0}), "USB 8h - Mass Storage Device");
    EXPECT_EQ(ConnectionOf(efi::kMacAddressNode, {0x52, 0x54, 0, 0x12, 0x34, 0xAB}), "Mac: 52:54:00:12:34:AB");
    EXPECT_EQ(ConnectionOf(efi::kInfiniBandNode, {}), "InfiniBand Device 0");
}

TEST_F(DeviceNames, AShortPathTextLeavesOutTheRoot) {
    EXPECT_EQ(ToUtf8(ShortDevicePathText(firmware.AddSataDrive().PathOf(u"\\a.efi"))),
              "PCI(1F|2)\\DevicePath(Type 3, SubType 12)HD(Part1,Sig6B1D5C00-2E7A-4F43-9A51-7C20D48E3B00)\\a.efi");
}

uint32_t controllerId = 0;
uint32_t port = 0;

TEST_F(DeviceNames, APartitionIsDecoratedWithConnectorAndModel) {
    static efi::PciIoProtocol pci{.PciRead = [](auto*, auto, uint32_t, size_t, void* id) {
        *static_cast<uint32_t*>(id) = controllerId;
        return Status::Success;
    }};
    static efi::DiskInfoProtocol info{.WhichIde = [](auto*, uint32_t* channel, uint32_t* device) {
        *channel = port;
        *device = 0;
        return Status::Success;
    }};
    static efi::ComponentName2Protocol names{
        .GetControllerName = [](auto*, auto, auto, const char*, const char16_t** name) {
            *name = u"Model 7   ";
            return Status::Success;
        }};
    InstallProtocol(firmware.image, names);
    firmware.hardware.cpuid[0x80000001] = {.eax = 0x00870F10, .ebx = 0x20000000};
    firmware.hardware.mmio[0xFED8161A] = 0x80;

    const struct {
        efi::PciNode pci;
        efi::DevicePathKind bus;
        uint32_t id;
        uint32_t port;
        const char* name;
    } cases[] = {
        {{1, 0}, efi::kSataNode, 0x43B71022, 2, "OS (SATA6G_5: Model 7)"},
        {{1, 0}, efi::kSataNode, 0x43B71022, 8, "OS (Model 7)"},
        {{1, 0}, efi::kSataNode, 0x29228086, 2, "OS (Model 7)"},
        {{1, 0}, efi::kNvmeNode, 0x43B71022, 2, "OS (Model 7)"},
        {{0, 0}, efi::kSataNode, 0x79011022, 5, "OS (M.2: Model 7)"},
        {{2, 0}, efi::kSataNode, 0x79011022, 3, "OS (SATA6G_6: Model 7)"},
        {{5, 0x14}, efi::kAtapiNode, 0, 1, "OS (SATA6G_6: Model 7)"},
    };
    uint8_t bridge = 0;
    for (const auto& c : cases) {
        controllerId = c.id;
        port = c.port;
        DevicePath path = fake::PciPath(++bridge, 0).Append(efi::kPciNode, BytesOf(c.pci));
        efi::Handle controller = HandleWith(path);
        InstallProtocol(controller, pci);
        fake::Drive& drive = firmware.AddDrive(path.Append(c.bus, Bytes(6)), false);
        InstallProtocol(drive.disk.handle, info);
        void* opened = nullptr;
        Boot().OpenProtocol(controller, &pci.kGuid, &opened, firmware.image, drive.disk.handle,
                            efi::kOpenByChildController);

        const DevicePath shortForm = DevicePath().Append(*drive.partition.path.Find(efi::kHardDriveNode));
        EXPECT_EQ(ToUtf8(DecorateBootOptionName(shortForm, u"OS").value()), c.name);
        EXPECT_FALSE(DecorateBootOptionName(drive.partition.path, u"OS"));
    }

    const DevicePath gone = DevicePath().Append(efi::kHardDriveNode, BytesOf(efi::HardDriveNode{.partitionNumber = 9}));
    EXPECT_EQ(DecorateBootOptionName(gone, u"OS"), u"OS (Drive not present)");
}

}  // namespace
}  // namespace ovani
