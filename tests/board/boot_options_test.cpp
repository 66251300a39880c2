#include "board/boot/boot_options.h"

#include <gmock/gmock.h>

#include "platform/base/strings.h"
#include "platform/base/variables.h"
#include "tests/fake/firmware.h"

namespace ovani::board {
namespace {

using testing::ElementsAre;

class BoardBootOptions : public testing::Test {
protected:
    fake::Drive& Bootable(fake::Drive& drive) {
        drive.files.Put(kRemovableMediaBootFile, Bytes{1});
        return drive;
    }

    std::vector<std::string> Refresh() {
        RefreshBootOptions();
        std::vector<std::string> names;
        for (const uint16_t number : OrderFromBytes(firmware.variables.Data(u"BootOrder", efi::kGlobalVariableGuid))) {
            const Bytes variable =
                firmware.variables.Data(OptionVariableName(u"Boot", number), efi::kGlobalVariableGuid);
            names.push_back(ToUtf8(LoadOption::Parse(variable).value().description));
        }
        return names;
    }

    fake::Firmware& firmware = fake::PowerOn();
};

TEST_F(BoardBootOptions, FollowTheDrivesAndKeepTheUsersOrder) {
    fake::Drive& stick = Bootable(firmware.AddUsbDrive());
    Bootable(firmware.AddSataDrive());
    firmware.AddSataDrive();
    EXPECT_THAT(Refresh(), ElementsAre("UEFI OS", "UEFI: Removable Drive"));

    firmware.variables.Put(u"BootOrder", efi::kGlobalVariableGuid, Bytes{1, 0, 0, 0});
    firmware.variables.writeLog.clear();
    EXPECT_THAT(Refresh(), ElementsAre("UEFI: Removable Drive", "UEFI OS"));
    EXPECT_TRUE(firmware.variables.writeLog.empty());

    stick.Unplug();
    EXPECT_THAT(Refresh(), ElementsAre("UEFI OS"));
}

TEST_F(BoardBootOptions, OptionsOfOthersAreNeitherDoubledNorRemoved) {
    fake::Drive& disk = Bootable(firmware.AddSataDrive());
    DevicePath loader = DevicePath().Append(*disk.partition.path.Find(efi::kHardDriveNode));
    AddBootOption({.description = u"debian", .devicePath = loader.AppendFile(u"\\EFI\\debian\\shimx64.efi")});
    EXPECT_THAT(Refresh(), ElementsAre("debian"));
    disk.Unplug();
    EXPECT_THAT(Refresh(), ElementsAre("debian"));
}

}  // namespace
}  // namespace ovani::board
