#include <gmock/gmock.h>

#include "board/simulated/legacy_bios.h"
#include "engine/boot_order/legacy_groups.h"
#include "engine/variables/save.h"
#include "post/boot/entries.h"
#include "post/boot/launcher.h"
#include "post/boot/load_options.h"
#include "tests/engine/ifr_writer.h"
#include "tests/post/boot_fixture.h"

namespace ovani {
namespace {

using test::BbsPath;
using test::LegacyGroupBytes;
using test::Order;
using testing::ElementsAre;

constexpr uint16_t kDisk = efi::kBbsHardDisk;
constexpr uint16_t kNetwork = efi::kBbsEmbeddedNetwork;

// BBS devices 0 to 2 are the disks "d0" to "d2", and 3 is the network card "n3".
class LegacyBoot : public test::BootTest {
protected:
    LegacyBoot() {
        InstallProtocol<efi::LegacyBiosProtocol>(bios);
        for (uint16_t index = 0; index < 4; ++index) {
            fake::BlockDevice& device = devices.emplace_back(fake::PciPath(index, 0), false, false);
            device.Install();
            bios.AddDevice(index < 3 ? kDisk : kNetwork, device.handle);
            bios.table[index].description = {static_cast<uint16_t>(index * 4), 0xC000};
            firmware.hardware.mmio[0xC0000 + index * 4] = index < 3 ? 'd' : 'n';
            firmware.hardware.mmio[0xC0001 + index * 4] = '0' + index;
        }
    }

    void PutLegacyOption(uint16_t number, uint16_t type) {
        PutOption(number, {.description = u"Legacy", .devicePath = BbsPath(type)});
    }
    void PutGroups(const std::vector<Bytes>& groups) {
        firmware.variables.Put(kLegacyDevOrderName, kLegacyDevOrderGuid, ifr::Join(groups));
    }
    Bytes StoredGroups() { return firmware.variables.Data(kLegacyDevOrderName, kLegacyDevOrderGuid); }
    void PutDisabled(const Order& indexes) {
        ByteWriter paths;
        for (const uint16_t index : indexes) paths.Append(devices[index].path.View());
        firmware.variables.Put(kDisabledDevsName, kBootManagerGuid, paths.View(), efi::kVariableNvBs);
    }
    Order Priorities() const {
        Order priorities;
        for (const efi::BbsEntry& entry : bios.table) priorities.push_back(uint16_t{entry.bootPriority});
        return priorities;
    }

    board::SimulatedLegacyBios bios;
    std::deque<fake::BlockDevice> devices;
};

TEST_F(LegacyBoot, GroupsExpandIntoEntriesAndSetThePriorities) {
    PutOption(9, u"First");
    PutOrder({9});
    bios.PublishOptions();
    PutOption(8, u"Last");
    EnumerateLoadOptions();
    EXPECT_THAT(EntryNames(), ElementsAre("First", "d0", "d1", "d2", "n3", "Last"));

    EXPECT_EQ(BootEntryByPosition(2), Status::DeviceError);
    EXPECT_EQ(Priorities(), (Order{1, 0, 2, 3}));
    BootOptionByNumber(1, Order{1, 8, 0});
    EXPECT_EQ(Priorities(), (Order{1, 2, 3, 0}));
    BootOptionByNumber(0);
    EXPECT_EQ(Priorities(), (Order{0, 1, 2, efi::kBbsUnprioritized}));
    EXPECT_EQ(bios.booted, (Order{1, 3, 0}));
}

TEST_F(LegacyBoot, OnlyListedDevicesStayDisabled) {
    PutLegacyOption(1, kDisk);
    PutLegacyOption(2, kNetwork);
    const std::pair<Order, Order> cases[] = {{{2, 3}, {0, 1, 0xFF02}}, {{0, 2}, {1, 0xFF00, 0xFF02}}};
    for (const auto& [listed, expected] : cases) {
        PutGroups({LegacyGroupBytes(kDisk, {0xFF00, 1, 0xFF02}), LegacyGroupBytes(kNetwork, {0xFF03})});
        PutDisabled(listed);
        EnumerateLoadOptions();
        EXPECT_EQ(StoredGroups(), ifr::Join({LegacyGroupBytes(kDisk, expected), LegacyGroupBytes(kNetwork, {3})}));
    }
    EXPECT_THAT(EntryNames(), ElementsAre("d1", "[d0]", "[d2]", "n3"));
    BootOptionByNumber(1);
    EXPECT_EQ(Priorities(), (Order{efi::kBbsIgnore, 0, efi::kBbsIgnore, efi::kBbsUnprioritized}));
}

TEST_F(LegacyBoot, OptionsAndGroupsFindEachOtherOrAreDropped) {
    PutLegacyOption(1, kDisk);
    PutOption(2, {.devicePath = BbsPath(kDisk), .furtherPaths = ToBytes(devices[2].path.View())});
    PutLegacyOption(3, efi::kBbsCdRom);
    PutOrder({3, 1, 2});
    PutGroups({LegacyGroupBytes(kNetwork, {3}), LegacyGroupBytes(kDisk, {1, 0}), LegacyGroupBytes(kDisk, {2})});
    EnumerateLoadOptions();
    EXPECT_EQ(StoredOrder(), (Order{1, 2}));
    EXPECT_EQ(StoredGroups(), ifr::Join({LegacyGroupBytes(kDisk, {1, 0}), LegacyGroupBytes(kDisk, {2})}));
    EXPECT_THAT(EntryNames(), ElementsAre("d1", "d0", "d2"));
    EXPECT_EQ(firmware.variables.Get<uint16_t>(u"LegacyDev", kLegacyDevOrderGuid), 2);
}

TEST_F(LegacyBoot, DamagedGroupsAreNotUsedAndNotDestroyed) {
    PutLegacyOption(1, kDisk);
    for (const Bytes& damaged :
         {Bytes{2, 0, 0, 0, 0, 0}, Bytes{2, 0, 0, 0, 40, 0, 1, 0}, LegacyGroupBytes(kDisk, {0, 200})}) {
        PutGroups({damaged});
        EnumerateLoadOptions();
        EXPECT_EQ(CountBootEntries(), 0);
        EXPECT_TRUE(Failed(BootOptionByNumber(1)));
        EXPECT_EQ(StoredGroups(), damaged);
    }
}

TEST_F(LegacyBoot, EditsShowInTheNamesAndSurviveARestart) {
    bios.PublishOptions();
    EnumerateLoadOptions();
    SelectLegacyGroup(0);
    const auto row = [](uint16_t slot) { return ControlRecord{.valueOffset = static_cast<uint16_t>(6 + 2 * slot)}; };
    const auto choose = [&row](uint16_t slot, uint16_t value) {
        VariableFieldSet(var::kLegacyDevOrder, row(slot).valueOffset, BytesOf(value));
    };
    const uint16_t marker = BootOptions().disabledMarker;

    choose(0, marker);
    EXPECT_EQ(GetBootOptionName(*FindBootOption(0)), u"d1");
    EXPECT_THAT(EntryNames(), ElementsAre("[d0]", "d1", "d2", "n3"));
    EXPECT_EQ(GetAdjacentLegacyDevice(row(0), true), 1);
    EXPECT_EQ(GetAdjacentLegacyDevice(row(1), false), 2);
    EXPECT_EQ(GetAdjacentLegacyDevice(row(2), true), marker);

    choose(1, GetAdjacentLegacyDevice(row(1), true));
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    EnumerateLoadOptions();
    EXPECT_THAT(EntryNames(), ElementsAre("d2", "d1", "[d0]", "n3"));

    choose(0, marker);
    choose(0, marker);
    EXPECT_EQ(GetBootOptionName(*FindBootOption(0)), u"Disabled in BBS Order");
}

TEST_F(LegacyBoot, ADeviceWithoutADescriptionIsNamedByItsConnection) {
    bios.AddDevice(efi::kBbsUsb, firmware.AddUsbDrive().disk.handle);
    bios.AddDevice(efi::kBbsFloppy, nullptr);
    bios.PublishOptions();
    EnumerateLoadOptions();
    EXPECT_THAT(EntryNames(), testing::IsSupersetOf({"USB 0 USB  (512MB)  ", "FDD Unknown"}));
}

}  // namespace
}  // namespace ovani
