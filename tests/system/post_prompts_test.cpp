// The password prompts of POST take every key, however fast the keys come.
#include <gtest/gtest.h>

#include "board/simulated/security_drive.h"
#include "include/variables/password_record.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

class PostPrompts : public SystemTest {
protected:
    bool Logged(std::string_view line) const { return firmware.debugLog.find(line) != std::string::npos; }

    /// As a fast typist, a remote console or a paste gives them: all waiting before the prompt reads the first.
    bool TypeAtOnce(std::u16string_view keys, std::string_view expected) {
        firmware.keyboard.Queue(keys);
        return firmware.RunUntil([&] { return Logged(expected); });
    }

    void PutPasswords(std::u16string_view user, std::u16string_view administrator) {
        PasswordRecord record{};
        std::copy(user.begin(), user.end(), record.user);
        std::copy(administrator.begin(), administrator.end(), record.administrator);
        firmware.variables.Put(record);
    }
};

TEST_F(PostPrompts, TheSystemPasswordTypedInOneBurstIsAccepted) {
    PutPasswords(u"USER", u"ADMIN");
    StartPost();
    ASSERT_TRUE(Logged("POST: password prompt")) << firmware.debugLog;
    EXPECT_TRUE(TypeAtOnce(u"admin\r", "POST: access level 2")) << firmware.debugLog;
    EXPECT_FALSE(Logged("halted"));
}

TEST_F(PostPrompts, TheDrivePasswordTypedInOneBurstUnlocksTheDrive) {
    board::SecurityDriveState drive{};
    std::copy_n("DRIVE", 5, drive.user.begin());
    firmware.variables.Put(drive);
    InstallBoard();
    ASSERT_EQ(board::InstallSecurityDrive(), Status::Success);
    StartPost();
    ASSERT_TRUE(Logged("POST: drive password prompt")) << firmware.debugLog;
    EXPECT_TRUE(TypeAtOnce(u"drive\r", "unlocked")) << firmware.debugLog;
    EXPECT_FALSE(firmware.console.Shows(u"Invalid Password"));
}

}  // namespace
}  // namespace ovani::test
