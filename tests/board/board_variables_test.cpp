// What the board does with its variables at power-on.
#include <gtest/gtest.h>

#include "board/forms/board_forms.h"
#include "include/variables/board_item_control.h"
#include "include/variables/fan.h"
#include "include/variables/password_record.h"
#include "tests/board/rom_files.h"

namespace ovani::board {
namespace {

class BoardVariables : public testing::Test {
protected:
    BoardVariables() { test::AddFormFiles(firmware); }

    fake::Firmware& firmware = fake::PowerOn();
};

TEST_F(BoardVariables, GetTheirDefaultsAtTheFirstBoot) {
    ASSERT_EQ(InstallForms(), Status::Success);

    const auto items = firmware.variables.Get<BoardItemControl>();
    EXPECT_TRUE(items.showPostPrompt && items.bootMenuKey && items.internetUpdate && !items.hideMakerLogo);
    EXPECT_EQ(firmware.variables.Get<SetupVariable>().tuningPreset, TuningPreset::Normal);
    EXPECT_EQ(firmware.variables.Get<SetupVariable>().csm, CsmState::Disabled);
    EXPECT_EQ(firmware.variables.Get<LumFan>().fans[2].lowerPercent[kDcDrive], 60);
    EXPECT_EQ(firmware.variables.Get<LumFanConfig>().standard[2][kDcDrive].duties[0], 153);
    EXPECT_EQ(firmware.variables.Get<PasswordRecord>().quietBoot, QuietBoot::Logo);
    EXPECT_EQ(firmware.variables.Get<uint16_t>(u"Timeout", efi::kGlobalVariableGuid), 3);
    EXPECT_FALSE(firmware.variables.Find(u"BootOrder", efi::kGlobalVariableGuid)) << "that is the boot manager's";
}

TEST_F(BoardVariables, KeepStoredValuesButNotAWrongSizeOrRuntimeAccessToThePasswords) {
    firmware.variables.Put(SetupVariable{.fastBoot = 1});
    firmware.variables.Put(LumFan::kName, LumFan::kGuid, Bytes{1, 2, 3});
    firmware.variables.Put(PasswordRecord::kName, PasswordRecord::kGuid, BytesOf(PasswordRecord{.user = u"kept"}));
    ASSERT_EQ(InstallForms(), Status::Success);

    EXPECT_EQ(firmware.variables.Get<SetupVariable>().fastBoot, 1);
    EXPECT_EQ(firmware.variables.Get<LumFan>().fans[0].profile, FanProfile::Standard);
    const fake::Variable& passwords = *firmware.variables.Find(PasswordRecord::kName, PasswordRecord::kGuid);
    EXPECT_EQ(passwords.attributes, efi::kVariableNvBs);
    EXPECT_EQ(passwords.data.at(0), 'k');
}

TEST_F(BoardVariables, AreNotOverwrittenWhenTheyCannotBeRead) {
    firmware.variables.Put(PasswordRecord{.administrator = u"kept"});
    firmware.variables.FailReads(PasswordRecord::kName);
    ASSERT_EQ(InstallForms(), Status::Success);

    EXPECT_EQ(firmware.variables.Data(PasswordRecord::kName, PasswordRecord::kGuid).at(40), 'k');
    EXPECT_TRUE(firmware.variables.Find(LumFan::kName, LumFan::kGuid));
    EXPECT_NE(firmware.debugLog.find("EFI_DEVICE_ERROR"), std::string::npos);
}

}  // namespace
}  // namespace ovani::board
