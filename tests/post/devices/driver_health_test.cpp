#include "post/devices/driver_health.h"

#include <gmock/gmock.h>

#include "board/simulated/unhealthy_driver.h"
#include "engine/forms/loader.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "tests/engine/ifr_writer.h"
#include "tests/post/boot_fixture.h"

namespace ovani {
namespace {

using efi::HealthStatus;

class DriverHealth : public test::BootTest {
protected:
    DriverHealth() { driver.Install(); }

    void Choose(HealthStatus status) {
        driver.status = status;
        SetDriverHealthControllerCount(0);
        firmware.Start([this] { ProcessControllerHealth(row, 0); });
    }

    uint64_t ControllerCount() {
        return firmware.variables.Get<uint64_t>(u"DrvHealthCtrlCnt", MakeGuid("58279C2D-FB19-466E-B42E-CD437016DC25"));
    }

    efi::Handle controller = firmware.AddSataDrive().disk.handle;
    board::UnhealthyDriver driver{controller};
    ControlRecord row{.page = 7};
};

TEST_F(DriverHealth, AnUnhealthyDriverIsListedAndRepaired) {
    EXPECT_EQ(GetDriverHealthName(0), u"Simulated RAID Driver     Repair Required");
    SetDriverHealthControllerCount(0);
    EXPECT_EQ(ControllerCount(), 1u);
    EXPECT_EQ(GetControllerHealthName(0), u"RAID Volume 0     Repair Required");

    fake::StringTable texts;
    for (StringId id = 2; id < 18; ++id) texts[id] = Format(u"Message %02d", id - 1);
    const efi::HiiHandle strings = firmware.hii.AddStrings(texts);
    driver.messages = {{strings, 0xFFFF}};
    for (const auto& [id, text] : texts) driver.messages.push_back({strings, id});
    Choose(HealthStatus::RepairRequired);
    EXPECT_TRUE(console.Shows(u"Driver Health") && console.Shows(u"Message 15") && !console.Shows(u"Message 16"));
    firmware.Press(fake::kEnter);
    EXPECT_EQ(GetControllerHealthName(0), u"RAID Volume 0     Healthy");
}

TEST_F(DriverHealth, NamesAndNumbersThatAreMissingDoNoHarm) {
    firmware.Remove<efi::ComponentName2Protocol>();
    EXPECT_THAT(ToUtf8(*GetDriverHealthName(0)),
                testing::MatchesRegex("Driver At Handle [0-9a-f]+     Repair Required"));
    driver.status = HealthStatus{77};
    SetDriverHealthControllerCount(0);
    EXPECT_THAT(ToUtf8(*GetControllerHealthName(0)), testing::MatchesRegex("Controller [0-9a-f]+ Child 0"));
    EXPECT_FALSE(GetControllerHealthName(1));
    EXPECT_FALSE(GetDriverHealthName(1));

    firmware.Remove<efi::DriverHealthProtocol>();
    EXPECT_FALSE(GetControllerHealthName(0));
    SetDriverHealthControllerCount(0);
    EXPECT_EQ(ControllerCount(), 0u);
}

TEST_F(DriverHealth, ReconnectingAndRebootingWaitForConsent) {
    std::vector<efi::Handle> connected;
    firmware.handles.onConnect = [&connected](efi::Handle handle) {
        connected.push_back(handle);
        return Status::Success;
    };
    Choose(HealthStatus::ReconnectRequired);
    firmware.Press(fake::kEsc);
    EXPECT_TRUE(connected.empty());
    Choose(HealthStatus::ReconnectRequired);
    firmware.Press(fake::kEnter);
    EXPECT_THAT(connected, testing::ElementsAre(controller));

    driver.statusAfterRepair = HealthStatus::RebootRequired;
    Choose(HealthStatus::RepairRequired);
    EXPECT_TRUE(console.Shows(u"Reboot"));
    firmware.Press(fake::kEnter);
    EXPECT_EQ(firmware.resetType, efi::ResetType::Cold);
}

TEST_F(DriverHealth, ARowLeadsToTheDriversConfigurationForm) {
    driver.form = AddFormset(ifr::Formset({.guid = test::kTestSetupGuid}, {ifr::Form(1, {ifr::Text()})}));
    ASSERT_EQ(ParseAllFormsets(), Status::Success);
    Choose(HealthStatus::ConfigurationRequired);
    EXPECT_EQ(row.destination, PageOf(driver.form, 1).index);
    EXPECT_EQ(PageOf(driver.form, 1).parent, 7);
}

}  // namespace
}  // namespace ovani
