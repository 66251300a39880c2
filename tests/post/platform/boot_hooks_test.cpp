// The board's functions around a boot and a reset: the operating system's boot manager started directly, and the
// drives' settings preservation turned off.
#include "post/platform/boot_hooks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "tests/fake/firmware.h"

namespace ovani {
namespace {

// The platform's answers: the mode byte, the directory, and whether to boot directly.
struct FakePlatformSetupHook {
    static inline uint8_t mode = PlatformSetupHookProtocol::kBootDirectly;
    static inline std::u16string directory = u"Vendor";
    static inline bool boot = true;

    PlatformSetupHookProtocol protocol{
        .Reserved = [] { return Status::Success; },
        .OnSetupEntry = [] { return Status::Success; },
        .BootBootManagerDirectly = [] { return boot; },
        .GetBootManagerDirectory =
            [](uint8_t* buffer) {
                buffer[0] = mode;
                std::memcpy(buffer + 1, directory.data(), directory.size() * sizeof(char16_t));
                return Status::Success;
            },
    };
};

class BootManagerDirect : public testing::Test {
protected:
    BootManagerDirect() {
        efi::Handle handle = nullptr;
        InstallProtocol(handle, PlatformSetupHookProtocol::kGuid, &platform.protocol);
        FakePlatformSetupHook::mode = PlatformSetupHookProtocol::kBootDirectly;
        FakePlatformSetupHook::directory = u"Vendor";
        FakePlatformSetupHook::boot = true;
        const std::u16string_view path = u"\\EFI\\Vendor\\Boot\\bootmgfw.efi";
        firmware.AddUsbDrive().files.Put(path, firmware.images.Application("removable"));
        firmware.AddSataDrive();
        firmware.AddSataDrive().files.Put(path, firmware.images.Application("fixed"));
        firmware.AddSataDrive().files.Put(u"\\EFI\\Boot\\bootmgfw.efi", firmware.images.Application("outside"));
    }

    fake::Firmware& firmware = fake::PowerOn();
    FakePlatformSetupHook platform;
};

TEST_F(BootManagerDirect, OnlyAFixedVolumeThatHasTheFileStartsIt) {
    BootWindowsBootManagerDirect();
    EXPECT_EQ(firmware.images.StartedNames(), std::vector<std::string>{"fixed"});
}

TEST_F(BootManagerDirect, NothingStartsUnlessAskedForOrForAPlainDirectoryName) {
    const struct {
        uint8_t mode;
        bool boot;
        std::u16string directory;
    } refused[] = {
        {0, true, u"Vendor"},
        {1, false, u"Vendor"},
        {1, true, u".."},
        {1, true, u"..\\EFI"},
        {1, true, u"Vendor\\..\\Vendor"},
        {1, true, u""},
    };
    for (const auto& [mode, boot, directory] : refused) {
        FakePlatformSetupHook::mode = mode;
        FakePlatformSetupHook::boot = boot;
        FakePlatformSetupHook::directory = directory;
        BootWindowsBootManagerDirect();
        EXPECT_TRUE(firmware.images.started.empty()) << int{mode} << boot << Narrow(directory);
    }
}

struct FakeSataBus {
    static inline std::vector<std::pair<size_t, Bytes>> sent;

    SataBusProtocol protocol{};
    std::array<SataBusProtocol::Device, 5> devices{};

    FakeSataBus() {
        protocol.deviceCount = devices.size();
        protocol.devices = devices.data();
        protocol.ExecuteNonData = [](SataBusProtocol* self, SataBusProtocol::Device* device, const uint8_t* block) {
            sent.emplace_back(device - self->devices, Bytes(block, block + kAtaCommandBlockSize));
            return Status::Success;
        };
    }
};

TEST(DriveSettingsPreservation, OnlyDrivesWithSecurityOnButUnlockedAreSentTheCommand) {
    fake::Firmware& firmware = fake::PowerOn();
    static_cast<void>(firmware);
    FakeSataBus bus;
    FakeSataBus::sent.clear();
    const struct {
        uint16_t word76, word78, word128;
    } drives[] = {
        {0x0000, 0x0040, 0x0002},  // sent
        {0xFFFF, 0x0040, 0x0002},  // no valid identify data
        {0x0000, 0x0000, 0x0002},  // no preservation
        {0x0000, 0x0040, 0x0000},  // security off
        {0x0000, 0x0040, 0x0006},  // locked
    };
    for (size_t i = 0; i < std::size(drives); ++i) {
        bus.devices[i].identify[76] = drives[i].word76;
        bus.devices[i].identify[78] = drives[i].word78;
        bus.devices[i].identify[128] = drives[i].word128;
    }
    efi::Handle handle = nullptr;
    ASSERT_EQ(InstallProtocol(handle, SataBusProtocol::kGuid, &bus.protocol), Status::Success);

    DisableDriveSettingsPreservation();
    ASSERT_EQ(FakeSataBus::sent.size(), 1u);
    EXPECT_EQ(FakeSataBus::sent[0].first, 0u);
    Bytes expected(kAtaCommandBlockSize, 0);
    expected[12] = 0x90;
    expected[14] = 0x06;
    expected[23] = 0xEF;
    EXPECT_EQ(FakeSataBus::sent[0].second, expected);
}

}  // namespace
}  // namespace ovani
