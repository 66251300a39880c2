#include <gtest/gtest.h>

#include "driver/driver.h"
#include "include/protocols/post_services.h"
#include "include/protocols/setup_status.h"
#include "platform/base/protocols.h"
#include "platform/uefi/form_browser.h"
#include "platform/uefi/graphics_output.h"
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

}  // namespace
}  // namespace ovani::test
