#include "post/boot/load_options.h"

#include <gmock/gmock.h>

#include "engine/variables/save.h"
#include "platform/base/services.h"
#include "post/boot/hot_keys.h"
#include "post/boot/order.h"
#include "post/flow/boot_popup.h"
#include "post/flow/flow_state.h"
#include "tests/post/boot_fixture.h"
#include "tests/support/work_meter.h"

namespace ovani {
namespace {

using test::Order;
using testing::ElementsAre;
using LoadOptions = test::BootTest;

constexpr Guid kOtherVendor = MakeGuid("11111111-2222-3333-4444-555555555555");

TEST_F(LoadOptions, TheOrderIsMended) {
    PutOption(1, u"One");
    PutOption(2, u"Two");
    PutOption(3, u"Three", 0);
    const std::pair<Order, Order> cases[] = {
        {{3, 1}, {1, 2, 3}},
        {{2, 9, 2, 1}, {2, 1, 3}},
        {{}, {1, 2, 3}},
    };
    for (const auto& [stored, mended] : cases) {
        stored.empty() ? firmware.variables.Erase(u"BootOrder", efi::kGlobalVariableGuid) : PutOrder(stored);
        EXPECT_EQ(EnumerateLoadOptions(), Status::Success);
        EXPECT_EQ(StoredOrder(), mended);
    }
    EXPECT_THAT(EntryNames(), ElementsAre("One", "Two", "[Three]"));
    EXPECT_EQ(firmware.variables.Get<uint16_t>(kBootNowCountName, kBootNowCountGuid), 3);

    firmware.variables.writeLog.clear();
    EnumerateLoadOptions();
    EXPECT_THAT(firmware.variables.writeLog, testing::Not(testing::Contains(u"BootOrder")));
}

TEST_F(LoadOptions, HiddenOptionsGoLastAndHaveNoName) {
    FilterHiddenOptions() = true;
    PutOption(1, u"Hidden", kLoadOptionActive | kLoadOptionHidden);
    PutOption(2, u"Two");
    PutOption(3, u"Three", 0);
    EnumerateLoadOptions();
    EXPECT_EQ(StoredOrder(), (Order{2, 3, 1}));
    EXPECT_THAT(EntryNames(), ElementsAre("Two", "[Three]", "-"));
}

TEST_F(LoadOptions, OnlyWellNamedGlobalVariablesCount) {
    const Bytes option = LoadOption{.description = u"x"}.ToVariable();
    for (const auto* name : {u"BootFFFF", u"bootfffe", u"Boot00010", u"Boot00G0", u"Driver0004"})
        PutGlobal(name, option);
    firmware.variables.Put(u"BootFFFF", kOtherVendor, option);
    firmware.variables.Put(u"Boot0007", kOtherVendor, option);
    EnumerateLoadOptions();
    EXPECT_EQ(StoredOrder(), (Order{0xFFFF, 0xFFFE}));
    EXPECT_EQ(BootOptions().disabledMarker, 0xFFFD);
    EXPECT_EQ(OrderFromBytes(Global(u"DriverOrder")), Order{4});
    EXPECT_EQ(DriverOptions().disabledMarker, 0xFFFF);
}

TEST_F(LoadOptions, AMalformedOptionIsPassedOverAndKept) {
    const Bytes good = LoadOption{.description = u"A", .devicePath = fake::UsbPath(1)}.ToVariable();
    Bytes shortNode = good;
    shortNode[12] = 3;
    std::vector<Bytes> malformed = {shortNode};
    for (size_t size = 1; size < good.size(); ++size) malformed.emplace_back(good.begin(), good.begin() + size);

    PutOption(2, u"Good");
    for (const Bytes& variable : malformed) {
        PutGlobal(u"Boot0001", variable);
        EXPECT_EQ(EnumerateLoadOptions(), Status::Success);
        EXPECT_EQ(SaveAllVariables(), Status::Success);
        EXPECT_THAT(EntryNames(), ElementsAre("Good"));
        EXPECT_EQ(Global(u"Boot0001"), variable);
    }
}

TEST_F(LoadOptions, AStoreThatFailsLeavesTheOrderAlone) {
    PutOption(1, u"One");
    PutOption(2, u"Two");
    PutOrder({2, 1});
    for (const auto* name : {u"Boot0002", u"BootOrder"}) {
        firmware.variables.FailReads(name);
        EXPECT_EQ(EnumerateLoadOptions(), Status::DeviceError);
        EXPECT_EQ(StoredOrder(), (Order{2, 1}));
        firmware.variables.FailReads(name, Status::Success);
    }

    firmware.runtime.GetNextVariableName = [](size_t*, char16_t*, Guid*) { return Status::DeviceError; };
    EXPECT_EQ(EnumerateLoadOptions(), Status::DeviceError);
    EXPECT_EQ(StoredOrder(), (Order{2, 1}));
    EXPECT_THAT(EntryNames(), ElementsAre("Two", "One"));
}

TEST_F(LoadOptions, WhenThePlatformBootsOnlyTheFirstIsLoaded) {
    PutOption(1, u"One");
    PutOption(2, u"Two");
    PutOrder({2, 9});
    firmware.variables.Put(kBootFlowName, kBootFlowGuid, BytesOf(BootFlow::PostOnly));
    EnumerateLoadOptions();
    EXPECT_THAT(EntryNames(), ElementsAre("Two"));
    EXPECT_EQ(StoredOrder(), (Order{2, 9}));
}

// A machine may hold thousands of options. Reading them, putting them in order and listing the boot menu each visit
// every option a few times, so ten times the options cost about ten times the work.
TEST_F(LoadOptions, TenTimesTheOptionsTakeAboutTenTimesTheWork) {
    const auto putOptions = [this](uint16_t count) {
        Order order;
        for (uint16_t number = 1; number <= count; ++number) {
            PutOption(number, u"Option", number % 7 == 0 ? 0 : kLoadOptionActive);
            order.push_back(count + 1 - number);
        }
        PutOrder(order);
    };
    // Options are only added, so the smaller lists come first.
    const auto listMenu = [&](uint16_t count) {
        putOptions(count);
        EnumerateLoadOptions();
        return test::StepsOf([] { EXPECT_EQ(BuildBootPopupList(), Status::Success); });
    };
    const uint64_t smallMenu = listMenu(20);
    const uint64_t largeMenu = listMenu(200);
    EXPECT_LE(largeMenu, 12 * smallMenu);
    ASSERT_EQ(BootPopupList().size(), 200u);

    const auto enumerate = [&](uint16_t count) {
        putOptions(count);
        return test::StepsOf([] { EXPECT_EQ(EnumerateLoadOptions(), Status::Success); });
    };
    const uint64_t small = enumerate(200);
    const uint64_t large = enumerate(2000);
    EXPECT_LE(large, 12 * small);
    EXPECT_EQ(StoredOrder().size(), 2000u);
}

TEST_F(LoadOptions, ABootOptionShowsTheSizeOfItsWholeDisk) {
    fake::Drive& drive = firmware.AddSataDrive();
    drive.disk.media.lastBlock = 976'773'167;
    const LoadOption option{.description = u"Disk   ", .devicePath = drive.PathOf(u"\\a.efi")};
    PutOption(1, option);
    PutGlobal(u"Driver0001", option.ToVariable());
    EnumerateLoadOptions();
    EXPECT_EQ(FindBootOption(1)->description, u"Disk (476940MB) ");
    EXPECT_EQ(FindDriverOption(1)->description, u"Disk   ");
}

class HotKeys : public test::BootTest {
protected:
    Bytes KeyOption(uint32_t keyData, uint16_t scanCode) {
        const Bytes option = Global(u"Boot0001");
        uint32_t crc = 0;
        Boot().CalculateCrc32(option.data(), option.size(), &crc);
        return ByteWriter().U32(keyData).U32(crc).U16(1).U16(scanCode).U16(0).Take();
    }

    static constexpr uint32_t kOneKey = 1u << 30, kControl = 0x200, kAlt = 0x400;
};

TEST_F(HotKeys, OnlySoundAndCurrentRecordsAreLoaded) {
    PutOption(1, u"Before");
    PutGlobal(u"Key0000", KeyOption(kOneKey, efi::kScanF1));
    PutOption(1, u"Rewritten");
    PutGlobal(u"Key0001", KeyOption(kOneKey | kControl, efi::kScanF12));
    PutGlobal(u"Key0002", KeyOption(2 * kOneKey, efi::kScanF2));
    firmware.variables.Put(u"Key0001", kOtherVendor, KeyOption(kOneKey, efi::kScanF3));
    PutGlobal(u"Key0003", KeyOption(kAlt, 0));
    Bytes forMissingOption = KeyOption(kOneKey, efi::kScanF5);
    forMissingOption[8] = 5;
    PutGlobal(u"Key0004", forMissingOption);

    for (void (*load)() : {RebuildKeyList, +[] { EnumerateLoadOptions(); }}) {
        load();
        std::vector<AcceptedKey> keys;
        for (const BootOptionHotKey& hotKey : BootOptionHotKeys()) {
            EXPECT_EQ(hotKey.bootOption, 1);
            keys.push_back(hotKey.key);
        }
        EXPECT_THAT(keys, testing::UnorderedElementsAre(AcceptedKey{efi::kScanF12, 0, 0x8000000C},
                                                        AcceptedKey{0, 0, 0x80000030}));
    }
}

TEST_F(HotKeys, SupportIsAnnouncedBesideThePlatformsOwnBits) {
    RebuildKeyList();
    EXPECT_EQ(ReadAt<uint32_t>(Global(u"BootOptionSupport")), 0x001u);
    firmware.variables.Put(u"BootOptionSupport", efi::kGlobalVariableGuid, BytesOf(uint32_t{0x100}),
                           efi::kVariableBsRt);
    RebuildKeyList();
    EXPECT_EQ(ReadAt<uint32_t>(Global(u"BootOptionSupport")), 0x101u);
}

}  // namespace
}  // namespace ovani
