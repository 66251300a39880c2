// Drives with the ATA security feature: the unlock prompts at POST, the freeze before boot and what setup reads of a
// drive, over drives that keep their passwords and count the tries as real ones do.
#include "post/security/drive_security.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>

#include "include/variables/drive_security.h"
#include "platform/base/device_path.h"
#include "platform/uefi/status_code.h"
#include "tests/engine/text_screen.h"
#include "tests/fake/firmware.h"

namespace ovani {
namespace {

using fake::Bound;
using fake::Thunk;

constexpr fake::StatusCode kDriveLockedCode{efi::kErrorCode | efi::kErrorMajor, 0x03051004};

class FakeSecurityDrive {
public:
    explicit FakeSecurityDrive(uint16_t port) : path_(fake::SataPath(port)) {
        protocol.ReturnSecurityStatus = Thunk<&FakeSecurityDrive::ReturnSecurityStatus>::Member;
        protocol.SecuritySetPassword = Thunk<&FakeSecurityDrive::SecuritySetPassword>::Member;
        protocol.SecurityUnlockPassword = Thunk<&FakeSecurityDrive::SecurityUnlockPassword>::Member;
        protocol.SecurityDisablePassword = Thunk<&FakeSecurityDrive::SecurityDisablePassword>::Member;
        protocol.SecurityFreezeLock = Thunk<&FakeSecurityDrive::SecurityFreezeLock>::Member;
        protocol.ReturnModelName = Thunk<&FakeSecurityDrive::ReturnModelName>::Member;
        protocol.ReturnPasswordFlags = Thunk<&FakeSecurityDrive::ReturnPasswordFlags>::Member;
        protocol.busType = HddBusType::Ahci;
    }

    /// Puts the drive on a handle of its own and announces it.
    void Install() { fake::AnnounceSecurityDrive(path_, protocol); }

    std::string user;
    std::string master;
    bool locked = false;
    bool masterUsable = true;
    /// After this many refused passwords the drive takes none until it is powered off.
    int triesAllowed = 5;
    Status statusRead = Status::Success;
    Status flagsRead = Status::Success;

    /// Every password that it was asked to unlock with, the master's after an "M:".
    std::vector<std::string> unlockTries;
    int refusals = 0;
    std::vector<std::string> setPasswords;
    int freezes = 0;

    Bound<HddSecurityProtocol, FakeSecurityDrive> protocol{this};

private:
    bool Expired() const { return refusals >= triesAllowed; }

    Status ReturnSecurityStatus(uint16_t* status) {
        *status = kHddSecuritySupported | (user.empty() ? 0 : kHddSecurityEnabled) | (locked ? kHddSecurityLocked : 0) |
                  (freezes != 0 ? kHddSecurityFrozen : 0) | (Expired() ? kHddSecurityCountExpired : 0);
        return statusRead;
    }
    Status SecuritySetPassword(HddPasswordControl control, const uint8_t* password, uint16_t) {
        setPasswords.emplace_back(reinterpret_cast<const char*>(password));
        (control == HddPasswordControl::User ? user : master) = setPasswords.back();
        return Status::Success;
    }
    Status SecurityUnlockPassword(HddPasswordControl control, const uint8_t* password) {
        if (Expired()) return Status::AccessDenied;
        const std::string typed(reinterpret_cast<const char*>(password));
        const bool isMaster = control == HddPasswordControl::Master;
        unlockTries.push_back(isMaster ? "M:" + typed : typed);
        if (typed != (isMaster ? master : user)) {
            ++refusals;
            return Status::AccessDenied;
        }
        locked = false;
        return Status::Success;
    }
    Status SecurityDisablePassword(HddPasswordControl, const uint8_t*) {
        user.clear();
        return Status::Success;
    }
    Status SecurityFreezeLock() {
        ++freezes;
        return Status::Success;
    }
    Status ReturnModelName(char* model) {
        std::fill_n(model, 40, ' ');
        std::copy_n("Test SSD", 8, model);
        return Status::Success;
    }
    Status ReturnPasswordFlags(uint32_t* flags) {
        *flags = (user.empty() ? 0 : kHddUserPasswordSet) | (masterUsable ? kHddMasterPasswordSet : 0);
        return flagsRead;
    }

    DevicePath path_;
};

class DriveSecurity : public testing::Test {
protected:
    DriveSecurity() { test::StartTextScreen(firmware); }

    FakeSecurityDrive& LockedDrive() {
        FakeSecurityDrive& drive = drives.emplace_back(static_cast<uint16_t>(drives.size()));
        drive.user = "USER";
        drive.master = "MASTER";
        drive.locked = true;
        return drive;
    }

    /// The announcement of the first drives, from the hook at POST.
    void StartPost() {
        firmware.Start([] { static_cast<void>(RegisterHddSecurityNotify()); });
    }

    fake::Firmware& firmware = fake::PowerOn();
    std::list<FakeSecurityDrive> drives;
};

using Keys = std::vector<fake::Key>;

Keys Typed(std::u16string_view text) {
    Keys keys(text.begin(), text.end());
    keys.push_back(fake::kEnter);
    return keys;
}

Keys Join(std::initializer_list<Keys> parts) {
    Keys all;
    for (const Keys& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The Enter after a wrong password takes "Invalid Password" away; after the fifth try in all nothing waits for it.
const Keys kWrong = Join({Typed(u"wrong"), {fake::kEnter}});
const Keys kLastWrong = Typed(u"wrong");
const std::string kRefused = "WRONG", kRefusedMaster = "M:WRONG";
constexpr char16_t kToldLocked[] = u"Invalid Password. HDD is Locked";
constexpr char16_t kToldToPowerCycle[] = u"Power-off the system";

struct UnlockCase {
    const char* name;
    bool masterUsable;
    int triesAllowed;
    Keys keys;
    std::vector<std::string> tries;
    bool unlocked;
    /// The message that the last Enter takes away, which ends the prompt; none after an unlock.
    const char16_t* last;
};

void PrintTo(const UnlockCase& c, std::ostream* out) { *out << c.name; }

const UnlockCase kUnlockCases[] = {
    {"EscLeadsToTheMasterPassword", true, 5, Join({{fake::kEsc}, Typed(u"master")}), {"M:MASTER"}, true, nullptr},
    {"EscGivesFiveMasterTries", true, 5, Join({{fake::kEsc}, kWrong, kWrong, kWrong, kWrong, kLastWrong}),
     std::vector<std::string>(5, kRefusedMaster), false, kToldLocked},
    {"ThreeUserTriesLeaveTwoMasterTries",
     true,
     9,
     Join({kWrong, kWrong, kWrong, kWrong, kLastWrong}),
     {kRefused, kRefused, kRefused, kRefusedMaster, kRefusedMaster},
     false,
     kToldLocked},
    {"TheMasterPasswordAfterThreeUserTries",
     true,
     9,
     Join({kWrong, kWrong, kWrong, Typed(u"Master")}),
     {kRefused, kRefused, kRefused, "M:MASTER"},
     true,
     nullptr},
    {"NoMasterTriesWithoutTheMasterFlag",
     false,
     9,
     Join({kWrong, kWrong, kWrong}),
     {kRefused, kRefused, kRefused},
     false,
     kToldLocked},
    {"ACountExpiredBeforeThePrompt", true, 0, {}, {}, false, kToldToPowerCycle},
    {"ACountThatExpiresOnTheThirdUserTry",
     true,
     3,
     Join({kWrong, kWrong, kWrong}),
     {kRefused, kRefused, kRefused},
     false,
     kToldToPowerCycle},
};

class DriveUnlock : public DriveSecurity, public testing::WithParamInterface<UnlockCase> {};

// User and master tries are five together; a drive whose count has expired is only told to be power-cycled.
TEST_P(DriveUnlock, EndsAsTheDriveAllows) {
    const UnlockCase& c = GetParam();
    FakeSecurityDrive& drive = LockedDrive();
    drive.masterUsable = c.masterUsable;
    drive.triesAllowed = c.triesAllowed;
    drive.Install();
    StartPost();
    for (const fake::Key& key : c.keys) firmware.Press(key);
    if (c.last) {
        EXPECT_TRUE(firmware.console.Shows(c.last));
        firmware.Press(fake::kEnter);
    }
    EXPECT_EQ(firmware.GetState(), fake::State::Returned);
    EXPECT_EQ(drive.unlockTries, c.tries);
    EXPECT_EQ(drive.locked, !c.unlocked);
    const bool toldLocked = c.last == kToldLocked;
    EXPECT_EQ(std::count(firmware.statusCodes.begin(), firmware.statusCodes.end(), kDriveLockedCode),
              toldLocked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Tries, DriveUnlock, testing::ValuesIn(kUnlockCases),
                         [](const testing::TestParamInfo<UnlockCase>& info) { return info.param.name; });

TEST_F(DriveSecurity, AfterTheFreezeADriveAnnouncedLaterIsNotPromptedForAndEachDriveIsFrozenOnce) {
    FakeSecurityDrive& first = drives.emplace_back(0);
    first.Install();
    StartPost();
    ASSERT_EQ(firmware.GetState(), fake::State::Returned);
    FreezeSecurityDrives();
    EXPECT_EQ(first.freezes, 1);

    FakeSecurityDrive& late = LockedDrive();
    firmware.Start([&late] { late.Install(); });
    EXPECT_EQ(firmware.GetState(), fake::State::Returned);
    EXPECT_FALSE(firmware.console.Shows(u"Enter User password:"));
    EXPECT_TRUE(late.unlockTries.empty());
    EXPECT_TRUE(late.locked);

    FreezeSecurityDrives();
    EXPECT_EQ(first.freezes, 1);
    EXPECT_EQ(late.freezes, 1);
}

TEST_F(DriveSecurity, ADriveWhoseStateCannotBeReadShowsNothingAndTakesNoPassword) {
    FakeSecurityDrive& readable = drives.emplace_back(0);
    readable.user = "USER";
    FakeSecurityDrive& unreadable = drives.emplace_back(1);
    unreadable.user = "USER";
    readable.Install();
    unreadable.Install();
    StartPost();
    ASSERT_EQ(EnumerateSecurityDrives(), 2);

    for (const bool statusFails : {false, true}) {
        unreadable.statusRead = statusFails ? Status::DeviceError : Status::Success;
        unreadable.flagsRead = statusFails ? Status::Success : Status::DeviceError;
        DriveSecurityStatus status{};
        ReadDriveSecurityStatus(status, 0);
        ASSERT_EQ(status.enabled, 1);
        ASSERT_EQ(status.userPasswordSet, 1);
        ReadDriveSecurityStatus(status, 1);
        EXPECT_EQ(CurrentSecurityDrive(), 1u);
        EXPECT_EQ(ToBytes(BytesOf(status)), ToBytes(BytesOf(DriveSecurityStatus{}))) << statusFails;
    }

    unreadable.statusRead = Status::DeviceError;
    EXPECT_EQ(SetDrivePassword(1, u"new", HddPasswordControl::User), Status::DeviceError);
    EXPECT_EQ(SetDrivePassword(1, u"", HddPasswordControl::User), Status::DeviceError);
    EXPECT_TRUE(unreadable.setPasswords.empty());
    EXPECT_EQ(unreadable.user, "USER");
    EXPECT_EQ(SetDrivePassword(0, u"new", HddPasswordControl::User), Status::Success);
    EXPECT_EQ(readable.user, "NEW");
}

}  // namespace
}  // namespace ovani
