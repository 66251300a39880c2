// The board's read-outs, fan tuning and storage lines, against the reference board's simulated sensors and registers.
#include <array>
#include <cstring>
#include <vector>

#include "board/sensors/fan_controller.h"
#include "include/protocols/board_register.h"
#include "include/protocols/fan_controller.h"
#include "include/protocols/memory_modules.h"
#include "include/protocols/platform_data.h"
#include "include/protocols/sensor.h"
#include "include/variables/fan.h"
#include "include/variables/overclock.h"
#include "platform/base/format.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/pci_root_bridge_io.h"
#include "setupui/board/board_info.h"
#include "setupui/board/dram_readouts.h"
#include "setupui/board/fan_tuning.h"
#include "setupui/board/readout_text.h"
#include "setupui/board/storage_lines.h"
#include "setupui/board/working_variable.h"
#include "tests/fake/devices/drive.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

using readout::kRed;

class BoardInfo : public SystemTest {
protected:
    BoardInfo() { LoadForms(); }

    std::u16string Text(DashboardItem item) { return GetDashboardText(item).value_or(DashboardText{u"none"}).text; }
};

TEST(FanSlope, SaturatesInsteadOfDividingByZeroOrWrapping) {
    struct Case {
        int rise, run;
        uint8_t slope;
    } const cases[] = {
        {10, 3, 26},      // 3.33 duty steps a degree, in eighths
        {77, 20, 30},     // 3.85: three whole steps and six eighths
        {200, 0, 0x7F},   // equal temperatures
        {204, 10, 0x7F},  // 163 eighths would not fit in 7 bits
        {-20, 10, 0x7F},  // falling
        {0, 10, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FanSlope(c.rise, c.run), c.slope) << c.rise << "/" << c.run;
}

TEST(NormalizeManualCurve, KeepsPointsApartAndBelowTheTop) {
    struct Case {
        std::array<int32_t, 5> in, out;
    } const cases[] = {
        {{0, 0, 3, 80, 90}, {0, 0, 5, 75, 75}},
        {{0, 30, 32, 50, 75}, {0, 27, 32, 50, 75}},
        {{9, 40, 60, 70, 75}, {0, 40, 60, 70, 75}},
    };
    for (const Case& c : cases) {
        std::array<int32_t, 5> t = c.in;
        NormalizeManualCurve(t, 0);
        EXPECT_EQ(t, c.out);
    }
}

TEST_F(BoardInfo, ShowsTheBoardWithWarningsAtTheLimits) {
    EXPECT_EQ(Text(DashboardItem::ProcessorSpeed), u"3600 MHz");
    EXPECT_EQ(Text(DashboardItem::BaseClock), u"100.0 MHz");
    EXPECT_EQ(Text(DashboardItem::Ratio), u"36x");
    EXPECT_EQ(Text(DashboardItem::MemorySummary), u"32768 MB (DDR4 3200MHz)");
    EXPECT_EQ(Text(DashboardItem::DramVoltage), u"1.200 V");
    EXPECT_EQ(Text(DashboardItem::Processor), u"Orbit R7 3800 8-Core Processor");
    EXPECT_NE(Text(DashboardItem::FirstFan).find(u" RPM"), std::u16string::npos);
    EXPECT_EQ(Text(DashboardItem::LastFan), std::u16string(readout::kGrey) + u"N/A");
    for (const auto item :
         {DashboardItem::CoreVoltage, DashboardItem::ProcessorTemperature, DashboardItem::MotherboardTemperature,
          DashboardItem::Rail3V3, DashboardItem::Rail5V, DashboardItem::Rail12V}) {
        EXPECT_EQ(Text(item).find(kRed), std::u16string::npos) << static_cast<int>(item);
    }

    static int32_t millivolts = 0;
    static int32_t temperature = 0;
    static int32_t rpm = 0;
    static SensorProtocol sensors{[](SensorId) { return temperature; }, [](SensorId) { return millivolts; },
                                  [](SensorId) { return rpm; }};
    for (const efi::Handle handle : HandlesWith<SensorProtocol>())
        ASSERT_EQ(UninstallProtocol(handle, *LocateProtocol<SensorProtocol>()), Status::Success);
    InstallProtocol(sensors);
    struct Case {
        DashboardItem item;
        int32_t value;
        bool red;
    } const cases[] = {
        {DashboardItem::Rail5V, 4500, false},
        {DashboardItem::Rail5V, 5500, false},
        {DashboardItem::Rail5V, 4499, true},
        {DashboardItem::Rail5V, 5501, true},
        {DashboardItem::ProcessorTemperature, 849, false},
        {DashboardItem::ProcessorTemperature, 850, true},
        {DashboardItem::MotherboardTemperature, 599, false},
        {DashboardItem::MotherboardTemperature, 600, true},
        {DashboardItem::CoreVoltage, 1630, false},
        {DashboardItem::CoreVoltage, 1631, true},
    };
    for (const Case& c : cases) {
        millivolts = temperature = c.value;
        EXPECT_EQ(Text(c.item).starts_with(kRed), c.red) << static_cast<int>(c.item) << " at " << c.value;
    }

    auto fans = *ReadWorkingVariable<LumFan>();
    fans.fans[0].lowerLimit = 3;
    ASSERT_TRUE(WriteWorkingVariable(fans));
    rpm = 400;
    EXPECT_EQ(Text(DashboardItem::FirstFan), std::u16string(kRed) + u"400 RPM");
    rpm = 401;
    EXPECT_EQ(Text(DashboardItem::FirstFan), u"401 RPM");
    EXPECT_EQ(Text(DashboardItem::SecondFan), u"401 RPM");  // its limit is off
}

TEST_F(BoardInfo, CutsALongModuleTextToItsLine) {
    EXPECT_EQ(FormatDimmInfo(0), std::u16string(readout::kGrey) + u"DIMM_A1: " + readout::kWhite +
                                     u"Brask OVM-D4U3200C16-8G 8192MB 3200MHz");
    static DimmInfoProtocol full{[](uint8_t, DimmRecord* record) {
        std::fill(std::begin(record->part), std::end(record->part), u'W');
        record->megabytes = 8192;
        return Status::Success;
    }};
    UninstallProtocol(HandlesWith<DimmInfoProtocol>().front(), *LocateProtocol<DimmInfoProtocol>());
    InstallProtocol(full);
    const std::u16string text = FormatDimmInfo(3);
    EXPECT_EQ(text.size(), kReadoutLength);
    EXPECT_NE(text.find(std::u16string(52, u'W')), std::u16string::npos);
    EXPECT_EQ(FormatDimmInfo(4), u"");
}

TEST_F(BoardInfo, PresetsSetTheOverclockingSwitchesAndNoticeAChange) {
    const auto overclock = [] { return *ReadWorkingVariable<OcSettingsVariable>(); };
    SetTuningPreset(TuningPreset::Optimal);
    EXPECT_EQ(overclock().performanceBoost, 1);
    EXPECT_EQ(overclock().powerSaving, 0);
    EXPECT_TRUE(Changes().resetRequired);
    Changes().resetRequired = false;
    SetTuningPreset(TuningPreset::Optimal);
    EXPECT_FALSE(Changes().resetRequired);

    auto changed = overclock();
    changed.powerSaving = 1;
    ASSERT_TRUE(WriteWorkingVariable(changed));
    CheckTuningPresetCustomized();
    EXPECT_EQ(GetTuningPreset(), TuningPreset::Customized);
}

TEST_F(BoardInfo, ReadsTheMemoryControllersAndRails) {
    EXPECT_EQ(IsDramTimingItem(2038), 1);
    EXPECT_EQ(FormatDramTimingItem(2038, 0), u"   16");
    EXPECT_EQ(FormatDramTimingItem(2256, 1), u"  560");
    EXPECT_EQ(IsDramTimingItem(1969), kVoltageReadout);
    EXPECT_EQ(FormatDramTimingItem(1969, kVoltageReadout), u"1.200V");
    EXPECT_EQ(IsDramTimingItem(4000), std::nullopt);
}

TEST_F(BoardInfo, ReadsTheFirstGenerationsDramControllerDirectlyAndIndirectly) {
    static BoardRegisterProtocol firstGeneration{.Read = [](BoardRegisterProtocol*, BoardRegister, uint8_t* value) {
        *value = 1;
        return Status::Success;
    }};
    UninstallProtocol(HandlesWith<BoardRegisterProtocol>().front(), *LocateProtocol<BoardRegisterProtocol>());
    InstallProtocol(firstGeneration);
    const auto dram = [](uint32_t reg) { return 0xF8000000 + (0x18u << 15 | 2u << 12) + reg; };
    EXPECT_EQ(IsDramTimingItem(2038), 1);  // no modules yet
    EXPECT_EQ(FormatDramTimingItem(2038, 0), u"");

    Hardware& hardware = GetHardware();
    hardware.WriteMmio(dram(0x40), AccessWidth::Dword, 1);
    hardware.WriteMmio(dram(0x200), AccessWidth::Dword, 15 | 17 << 8);
    hardware.WriteMmio(dram(0x094), AccessWidth::Dword, 1u << 20);
    hardware.WriteMmio(dram(0x2A0), AccessWidth::Dword, 0x123 | 0x456 << 16);
    EXPECT_EQ(IsDramTimingItem(2038), 1);
    EXPECT_EQ(FormatDramTimingItem(2038, 0), u"   15");
    EXPECT_EQ(FormatDramTimingItem(2040, 1), u"   17");
    EXPECT_EQ(FormatDramTimingItem(2106, 0), u"    2");
    EXPECT_EQ(FormatDramTimingItem(2050, 0), u"  291");
    EXPECT_EQ(FormatDramTimingItem(2050, 1), u" 1110");
    // The simulated controller never reports an indirect access done: the wait ends, and reads 0.
    EXPECT_EQ(IsDramTimingItem(2112), 1);
    EXPECT_EQ(FormatDramTimingItem(2112, 0), u"    0");
    EXPECT_EQ(IsDramTimingItem(2236), std::nullopt);  // a timing of the later generations only
}

TEST_F(BoardInfo, FanProfilesProgramTheControllerThatTheFansFollow) {
    InitFanTuning();
    const FanCurveRecord& cpu = *LiveFanRecord(FanItemOf(0));
    EXPECT_EQ(cpu.headerMode, FanHeaderMode::Fixed);
    EXPECT_EQ(cpu.minimumDuty, 51);
    EXPECT_EQ(cpu.standard.x[0], 20);
    EXPECT_TRUE(LocateProtocol<FanCurveTableProtocol>());

    ApplyFanSettings(FanItemOf(0), FanProfile::FullSpeed, cpu.manual, FanHeaderMode::Fixed, false);
    EXPECT_EQ(board::FanDuty(0, 30), 0xFF);
    EXPECT_EQ(ReadWorkingVariable<LumFan>()->fans[0].controlMode, FanControlMode::Disabled);

    // A manual curve with equal first temperatures: steep, not divided by zero.
    const FanCurve manual{.x = {0, 40, 40, 70, 75}, .y = {51, 77, 204, 230, 255}};
    ApplyFanSettings(FanItemOf(1), FanProfile::Manual, manual, FanHeaderMode::Pwm, false);
    EXPECT_EQ(board::FanDuty(1, 30), 77);
    // A curve that flattens is one straight line from the first point to the third: 40 eighths a degree.
    EXPECT_EQ(board::FanDuty(1, 55), 77 + 40 * 15 / 8);
    const FanSettings stored = ReadWorkingVariable<LumFan>()->fans[1];
    EXPECT_EQ(stored.profile, FanProfile::Manual);
    EXPECT_EQ(stored.controlMode, FanControlMode::Pwm);
    EXPECT_EQ(stored.lowerTemperature[kPwmDrive], 40);
    EXPECT_EQ(stored.upperPercent, 90);

    ApplyFanSettings(FanItemOf(2), FanProfile::Standard, manual, FanHeaderMode::Pwm, false);
    EXPECT_EQ(board::FanDuty(2, 20), 51);
    EXPECT_EQ(board::FanDuty(2, 80), 0xFF);
}

TEST_F(BoardInfo, WrapsALongProcessorNameAtItsLastBlankWithin38) {
    static const char* brand = nullptr;
    static ProcessorRecord record;
    static ProcessorNameProtocol names{[](ProcessorNameProtocol*, size_t, const ProcessorRecord** out) {
        record.brand = brand;
        *out = &record;
        return Status::Success;
    }};
    UninstallProtocol(HandlesWith<ProcessorNameProtocol>().front(), *LocateProtocol<ProcessorNameProtocol>());
    InstallProtocol(names);
    brand = "Orbit R9 5950 16-Core Desktop CPU 3.4";  // 37 characters
    EXPECT_EQ(Text(DashboardItem::Processor), u"Orbit R9 5950 16-Core Desktop CPU 3.4");
    brand = "Orbit R9 5950 16-Core Desktop Processor";  // 39: the blank at 29 breaks it
    EXPECT_EQ(Text(DashboardItem::Processor), u"Orbit R9 5950 16-Core Desktop\nProcessor");
}

TEST_F(BoardInfo, AStoredProfileBeyondTheTablesReadsAsStandard) {
    auto fans = *ReadWorkingVariable<LumFan>();
    fans.fans[1].profile = static_cast<FanProfile>(9);
    fans.fans[2].controlMode = FanControlMode::Disabled;
    ASSERT_TRUE(WriteWorkingVariable(fans));
    InitFanTuning();
    EXPECT_EQ(LiveFanRecord(FanItemOf(1))->profile, FanProfile::Standard);
    EXPECT_EQ(LiveFanRecord(FanItemOf(2))->profile, FanProfile::FullSpeed);
    const uint8_t duty = board::FanDuty(1, 40);
    ApplyFanSettings(FanItemOf(1), static_cast<FanProfile>(7), {}, FanHeaderMode::Pwm, false);
    EXPECT_EQ(board::FanDuty(1, 40), duty);
}

TEST(StorageLines, DescribeADriveFromItsIdentifyData) {
    std::array<uint16_t, 256> identify{};
    const char model[] = "QEMU HARDDISK                           ";
    for (size_t i = 0; i < 20; ++i) identify[27 + i] = static_cast<uint16_t>(model[2 * i] << 8 | model[2 * i + 1]);
    identify[83] = 1u << 10;
    const uint64_t sectors = 1'000'204'886'016 / 512;
    for (size_t i = 0; i < 4; ++i) identify[100 + i] = static_cast<uint16_t>(sectors >> 16 * i);
    EXPECT_EQ(DescribeDrive(identify), u"QEMU HARDDISK (1000.2GB)");
    identify[0] = 0x8000;
    EXPECT_EQ(DescribeDrive(identify), u"QEMU HARDDISK ATAPI");
}

// A drive that Disk Info reports on the emulated machine's SATA controller.
struct SataDisk {
    efi::DiskInfoProtocol info{.Identify = Identify, .WhichIde = WhichIde};
    uint32_t channel;
    uint32_t device;
    std::array<uint16_t, 256> identify{};
    uint32_t identifySize = sizeof identify;  // what the controller keeps, of which the first 512 bytes are read
    DevicePath path;
    efi::Handle handle = nullptr;

    SataDisk(uint16_t port, uint32_t ideDevice, std::string_view model)
        : channel(port), device(ideDevice), path(fake::SataPath(port)) {
        for (size_t i = 0; i < 40; ++i) {
            const char c = i < model.size() ? model[i] : ' ';
            identify[27 + i / 2] |= static_cast<uint16_t>(i % 2 ? c : c << 8);
        }
        constexpr uint32_t kSectors = 3'000'000;  // 1.536 GB without 48-bit addressing
        identify[60] = kSectors & 0xFFFF;
        identify[61] = kSectors >> 16;
        EXPECT_FALSE(Failed(InstallProtocol(handle, efi::DevicePath::kGuid, const_cast<efi::DevicePath*>(path.Get()))));
        EXPECT_FALSE(Failed(InstallProtocol(handle, info)));
    }
    static SataDisk& Of(efi::DiskInfoProtocol* self) { return *reinterpret_cast<SataDisk*>(self); }
    static Status Identify(efi::DiskInfoProtocol* self, void* data, uint32_t* size) {
        if (*size < Of(self).identifySize) {
            *size = Of(self).identifySize;
            return Status::BufferTooSmall;
        }
        std::memset(data, 0, Of(self).identifySize);
        std::memcpy(data, Of(self).identify.data(), sizeof Of(self).identify);
        return Status::Success;
    }
    static Status WhichIde(efi::DiskInfoProtocol* self, uint32_t* channel, uint32_t* device) {
        *channel = Of(self).channel;
        *device = Of(self).device;
        return Status::Success;
    }
};

// The host bridge's configuration space, of which only the chipset SATA controller's sub-class is asked for.
struct RootBridge {
    static constexpr uint64_t kChipsetSataSubClass = efi::PciRootBridgeIoProtocol::Address(2, 0, 1, 0x0A);
    efi::PciRootBridgeIoProtocol io{.Pci = {.Read = Read}};
    static inline uint8_t subClass = 0x06;
    static inline std::vector<uint64_t> reads;
    static Status Read(efi::PciRootBridgeIoProtocol*, efi::PciIoWidth width, uint64_t address, size_t count,
                       void* buffer) {
        reads.push_back(address);
        if (width != efi::PciIoWidth::Uint8 || count != 1) return Status::InvalidParameter;
        *static_cast<uint8_t*>(buffer) = address == kChipsetSataSubClass ? subClass : 0xFF;
        return Status::Success;
    }
};

TEST_F(BoardInfo, PutsEachDriveOnItsConnectorByTheControllersMode) {
    RootBridge bridge;
    ASSERT_FALSE(Failed(InstallProtocol(bridge.io)));
    const SataDisk first(0, 1, "FIRST DISK"), second(2, 0, "SECOND DISK"), third(4, 0, "THIRD DISK");
    const SataDisk beyond(9, 0, "BEYOND THE PORT MAP");
    const std::u16string grey(readout::kGrey), white(readout::kWhite);
    const auto line = [&](int port, std::u16string_view value) {
        return grey + (port == 7 ? u"M.2: " : Format(u"SATA6G_%d: ", port)) + white + std::u16string(value);
    };

    RootBridge::subClass = 0x06;  // AHCI: the chipset's port map
    BuildStorageLines();
    ASSERT_FALSE(RootBridge::reads.empty());
    EXPECT_EQ(RootBridge::reads.front(), RootBridge::kChipsetSataSubClass);
    EXPECT_EQ(GetStorageLine(0), line(1, u"FIRST DISK (1.5GB)"));
    EXPECT_EQ(GetStorageLine(1), line(2, u"N/A"));
    EXPECT_EQ(GetStorageLine(2), line(3, u"THIRD DISK (1.5GB)"));
    EXPECT_EQ(GetStorageLine(4), line(5, u"SECOND DISK (1.5GB)"));
    for (size_t i = 0; i < kStorageLineCount; ++i) EXPECT_EQ(GetStorageLine(i).find(u"BEYOND"), std::u16string::npos);

    RootBridge::subClass = 0x01;  // IDE: by channel and device, the second and third swapped, none beyond the M.2 line
    BuildStorageLines();
    EXPECT_EQ(GetStorageLine(0), line(1, u"N/A"));
    EXPECT_EQ(GetStorageLine(2), line(3, u"FIRST DISK (1.5GB)"));
    EXPECT_EQ(GetStorageLine(4), line(5, u"SECOND DISK (1.5GB)"));
    EXPECT_EQ(GetStorageLine(6), line(7, u"N/A"));
}

TEST_F(BoardInfo, AsksAgainForIdentifyDataThatNeedsALargerBuffer) {
    RootBridge bridge;
    ASSERT_FALSE(Failed(InstallProtocol(bridge.io)));
    SataDisk disk(0, 0, "LONG IDENTIFY");
    disk.identifySize = 1024;
    BuildStorageLines();
    EXPECT_EQ(GetStorageLine(0),
              std::u16string(readout::kGrey) + u"SATA6G_1: " + readout::kWhite + u"LONG IDENTIFY (1.5GB)");
}

using HardwareMonitor = SystemTest;

TEST_F(HardwareMonitor, ShowsTheBoardAndFollowsIt) {
    EnterSetup();
    EXPECT_TRUE(ShowsText(u"N/A"));
    firmware.RunFor(1'500);
    SaveScreenshot("hardware-monitor");
    EXPECT_FALSE(ShowsText(u"N/A"));
    for (const auto* reading :
         {u"3600 MHz", u"100.0 MHz", u"36x", u"3200 MHz", u"1.200 V", u"32768 MB", u"12.", u"5.0"})
        EXPECT_TRUE(ShowsText(reading)) << ToUtf8(reading);
}

}  // namespace
}  // namespace ovani::test
