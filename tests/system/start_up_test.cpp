#include <gtest/gtest.h>

#include <vector>

#include "driver/driver.h"
#include "include/protocols/hdd_security.h"
#include "include/protocols/post_services.h"
#include "include/protocols/setup_status.h"
#include "include/variables/password_record.h"
#include "platform/base/device_path.h"
#include "platform/base/protocols.h"
#include "platform/uefi/form_browser.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/hii_font.h"
#include "post/screen/post_display.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

using DriverStart = SystemTest;

// Without word of graphics output the sign-on could never begin, so the driver gives up and is unloaded: nothing of
// it may stay where another driver could call it.
TEST_F(DriverStart, ALateFailureLeavesNothingOfTheDriverBehind) {
    InstallBoard();
    static const auto registerNotify = firmware.boot.RegisterProtocolNotify;
    firmware.boot.RegisterProtocolNotify = [](const Guid* protocol, efi::Event event, void** registration) {
        if (*protocol == efi::GraphicsOutputProtocol::kGuid) return Status::OutOfResources;
        return registerNotify(protocol, event, registration);
    };
    const size_t eventsBefore = firmware.events.OpenCount();

    EXPECT_EQ(ovani::StartDriver(firmware.image), Status::OutOfResources);
    EXPECT_EQ(firmware.handles.TimesInstalled(SetupStatusProtocol::kGuid), 1u);
    EXPECT_EQ(LocateProtocol<SetupStatusProtocol>(), nullptr);
    EXPECT_EQ(LocateProtocol<PostServicesProtocol>(), nullptr);
    EXPECT_EQ(LocateProtocol<BootLogoInvalidateProtocol>(), nullptr);
    EXPECT_EQ(LocateProtocol<efi::FormBrowser2Protocol>(), nullptr);
    EXPECT_EQ(firmware.events.OpenCount(), eventsBefore);
}

// A drive of the platform with ATA security, which counts what it is asked.
class CountingDrive {
public:
    explicit CountingDrive(uint16_t port) : path_(fake::SataPath(port)) {
        protocol.ReturnSecurityStatus = [](HddSecurityProtocol*, uint16_t* status) {
            ++requests;
            *status = kHddSecuritySupported;
            return Status::Success;
        };
        protocol.ReturnModelName = [](HddSecurityProtocol*, char* model) {
            ++requests;
            std::fill(model, model + kModelLength, ' ');
            return Status::Success;
        };
        protocol.SecurityFreezeLock = [](HddSecurityProtocol*) { return ++requests, Status::Success; };
        protocol.busType = HddBusType::Ahci;
    }

    void Announce() { fake::AnnounceSecurityDrive(path_, protocol); }

    static inline int requests = 0;
    HddSecurityProtocol protocol{};

private:
    static constexpr size_t kModelLength = 40;

    DevicePath path_;
};

// The n-th registration of a notify for a protocol fails, as when the firmware runs out of resources.
struct RefusedNotify {
    Guid protocol;
    int nth;
};
std::vector<RefusedNotify> refusedNotifies;

void RefuseNotify(fake::Firmware& firmware, const Guid& protocol, int nth) {
    static const auto registerNotify = firmware.boot.RegisterProtocolNotify;
    refusedNotifies.push_back({protocol, nth});
    firmware.boot.RegisterProtocolNotify = [](const Guid* guid, efi::Event event, void** registration) {
        for (RefusedNotify& refused : refusedNotifies) {
            if (*guid == refused.protocol && --refused.nth == 0) return Status::OutOfResources;
        }
        return registerNotify(guid, event, registration);
    };
}

// The second notify for graphics output, which only locates it again, is the last step of the start.
void RefuseLastConsoleNotify(fake::Firmware& firmware) {
    RefuseNotify(firmware, efi::GraphicsOutputProtocol::kGuid, 2);
}

struct FailedStart {
    const char* name;
    void (*breakStart)(fake::Firmware&);
    Status status;
    /// Whether the start got as far as the sign-on, which the consoles being there already let run inside it.
    bool signedOn;
};

const FailedStart kFailedStarts[] = {
    {"HiiFontMissing", [](fake::Firmware& firmware) { firmware.Remove<efi::HiiFontProtocol>(); }, Status::NotFound,
     false},
    {"SetupDataMissing", [](fake::Firmware& firmware) { firmware.volume.Remove(fake::Firmware::kImageFile); },
     Status::NotFound, false},
    {"LastConsoleNotify", RefuseLastConsoleNotify, Status::OutOfResources, true},
    {"LastConsoleNotifyOnTheFullLogo",
     [](fake::Firmware& firmware) {
         PasswordRecord record{};
         record.quietBoot = QuietBoot::FullScreenLogo;
         firmware.variables.Put(record);
         RefuseLastConsoleNotify(firmware);
     },
     Status::OutOfResources, true},
    {"LastConsoleNotifyWithoutPostServices",
     [](fake::Firmware& firmware) {
         firmware.handles.RefuseInstall(PostServicesProtocol::kGuid);
         RefuseLastConsoleNotify(firmware);
     },
     Status::OutOfResources, true},
    {"LastConsoleNotifyWithoutSetupStatus",
     [](fake::Firmware& firmware) {
         firmware.handles.RefuseInstall(SetupStatusProtocol::kGuid);
         RefuseLastConsoleNotify(firmware);
     },
     Status::OutOfResources, true},
    {"LastConsoleNotifyWithoutDriveNotify",
     [](fake::Firmware& firmware) {
         RefuseNotify(firmware, HddSecurityProtocol::kAnnouncementGuid, 1);
         RefuseLastConsoleNotify(firmware);
     },
     Status::OutOfResources, true},
    {"LastConsoleNotifyWithoutHotKeyTimer",
     [](fake::Firmware& firmware) {
         static const auto setTimer = firmware.boot.SetTimer;
         firmware.boot.SetTimer = [](efi::Event event, efi::TimerDelay type, uint64_t time) {
             if (type == efi::TimerDelay::Periodic) return Status::OutOfResources;
             return setTimer(event, type, time);
         };
         RefuseLastConsoleNotify(firmware);
     },
     Status::OutOfResources, true},
};

class FailingStart : public SystemTest, public testing::WithParamInterface<FailedStart> {
protected:
    // As on the machine, the display is up before the driver: its graphics output is that of a video controller.
    void ShowDisplay() {
        display_.Append(efi::kPciNode, ByteWriter().U8(0).U8(2).View());
        efi::Handle handle = firmware.system.consoleOutHandle;
        InstallProtocol(handle, efi::DevicePath::kGuid, const_cast<efi::DevicePath*>(display_.Get()));
    }

private:
    DevicePath display_;
};

// The platform unloads a driver whose start failed: whichever step failed, nothing of it stays that could run or be
// called afterwards, not even what the sign-on armed.
TEST_P(FailingStart, TakesBackAllThatItMade) {
    InstallBoard();
    ShowDisplay();
    CountingDrive present(0);
    present.Announce();
    GetParam().breakStart(firmware);
    const size_t eventsBefore = firmware.events.OpenCount();

    EXPECT_EQ(ovani::StartDriver(firmware.image), GetParam().status);
    EXPECT_EQ(PostDisplay().signOnDone != 0, GetParam().signedOn);
    EXPECT_EQ(firmware.events.OpenCount(), eventsBefore);
    EXPECT_EQ(LocateProtocol<PostServicesProtocol>(), nullptr);
    EXPECT_EQ(LocateProtocol<SetupStatusProtocol>(), nullptr);
    EXPECT_EQ(LocateProtocol<BootLogoInvalidateProtocol>(), nullptr);
    EXPECT_EQ(LocateProtocol<efi::FormBrowser2Protocol>(), nullptr);
    // The drive that was there keeps no address inside the driver.
    EXPECT_EQ(present.protocol.driveCount, nullptr);
    EXPECT_EQ(present.protocol.driveRecords, nullptr);

    const int requests = CountingDrive::requests;
    const size_t installs = firmware.handles.installLog.size();
    CountingDrive later(1);
    later.Announce();
    firmware.keyboard.Queue(fake::kDelete);
    firmware.RunFor(2000);
    EXPECT_EQ(CountingDrive::requests, requests);
    EXPECT_EQ(later.protocol.driveCount, nullptr);
    EXPECT_EQ(firmware.handles.installLog.size(), installs + 3) << "only the drive's own protocols";
    EXPECT_EQ(firmware.keyboard.Waiting(), 1u) << "no hot-key poll reads the keyboard";
}

INSTANTIATE_TEST_SUITE_P(Each, FailingStart, testing::ValuesIn(kFailedStarts),
                         [](const testing::TestParamInfo<FailedStart>& info) { return info.param.name; });

}  // namespace
}  // namespace ovani::test
