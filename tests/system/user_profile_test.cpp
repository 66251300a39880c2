// The user-profile page: a profile saved to a USB stick and loaded back, the list of settings beside it, and the
// refusals of a file for another board and of a name that would leave the folder.
#include <gmock/gmock.h>

#include <cstring>

#include "engine/questions/control_values.h"
#include "engine/variables/cache.h"
#include "platform/base/pool.h"
#include "platform/base/strings.h"
#include "setupui/profiles/user_profile.h"
#include "setupui/session/features.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr fake::Key kF2{efi::kScanF2, 0}, kF8{efi::kScanF8, 0};
constexpr fake::Key kCtrlF2 = fake::Key(efi::kScanF2, 0).With(efi::kLeftControlPressed);
constexpr std::string_view kBoardTag = "BRASK";

// A profile is the board's tag and then the whole working copy of the variable that holds the tested question.
uint32_t profileVariable = 0;

int64_t TestProfileService(uint64_t operation, uint64_t* size, void** buffer) {
    if (operation == 1) {
        const ByteSpan settings = WorkingCache().View(profileVariable);
        auto* bytes = static_cast<uint8_t*>(AllocatePool(kBoardTag.size() + settings.size()));
        std::memcpy(bytes, kBoardTag.data(), kBoardTag.size());
        std::memcpy(bytes + kBoardTag.size(), settings.data(), settings.size());
        *buffer = bytes;
        *size = kBoardTag.size() + settings.size();
        return 0;
    }
    const auto* bytes = static_cast<const uint8_t*>(*buffer);
    if (*size < kBoardTag.size() || std::memcmp(bytes, kBoardTag.data(), kBoardTag.size()) != 0) return -2;
    const ByteSpan settings(bytes + kBoardTag.size(), *size - kBoardTag.size());
    if (settings.size() != WorkingCache().View(profileVariable).size()) return -1;
    return Succeeded(WorkingCache().Write(profileVariable, 0, settings)) ? 0 : 5;
}

Status launched = Status::NotStarted;

Bytes Ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }

class UserProfile : public SystemTest {
protected:
    ~UserProfile() override {
        if (firmware.GetState() == fake::State::Running) CloseSetup();
    }

    // The board opens the page from its tools tab; here a key of the test does.
    void Open() {
        Features().hotKeys.push_back({efi::kScanF8, [] { launched = LaunchUserProfile(TestProfileService); }});
        firmware.Press(kF8);
        WaitForRest();
    }

    void Answer(fake::Key key = fake::kEnter) {
        firmware.Press(key);
        WaitForRest();
    }

    void SaveAs(fake::Key key, std::u16string_view name) {
        firmware.Press(key);
        WaitForRest();
        firmware.Type(name);
        Answer();
    }

    uint8_t Setting() {
        const QuestionField field = FieldOf(Control(u"Overclock Tuner"));
        profileVariable = field.variable;
        return WorkingCache().View(field.variable)[field.offset];
    }
    void ChangeSetting(uint8_t value) {
        const QuestionField field = FieldOf(Control(u"Overclock Tuner"));
        ASSERT_TRUE(Succeeded(WorkingCache().Write(field.variable, field.offset, BytesOf(value))));
    }

    void TearDown() override {
        if (!Features().hotKeys.empty() && Features().hotKeys.back().scanCode == efi::kScanF8)
            Features().hotKeys.pop_back();
    }
};

TEST_F(UserProfile, SavesAProfileAndLoadsItBackAfterAChange) {
    fake::Drive& stick = firmware.AddUsbDrive();
    EnterSetup();
    const uint8_t saved = Setting();
    Open();
    EXPECT_TRUE(ShowsText(u"File Path: fs0:\\"));
    SaveAs(kF2, u"mine");
    EXPECT_TRUE(ShowsText(u"BIOS settings saved: fs0:\\mine.CMO"));
    Answer();
    EXPECT_THAT(stick.files.List(), ElementsAre(u"mine.CMO"));
    SaveScreenshot("user_profile");

    ChangeSetting(saved + 1);
    // The folder list now holds the file; Enter loads it.
    Answer();
    EXPECT_TRUE(ShowsText(u"Do you want to load the BIOS settings?"));
    Answer();
    EXPECT_TRUE(ShowsText(u"BIOS settings loaded successfully!"));
    Answer();
    EXPECT_EQ(Setting(), saved);

    // A shorter profile under the same name replaces the file whole, and leaves nothing beside it.
    stick.files.Put(u"mine.CMO", ToBytes(BytesOf(uint64_t{0})));
    SaveAs(kF2, u"mine");
    Answer();
    EXPECT_THAT(stick.files.List(), ElementsAre(u"mine.CMO"));
    EXPECT_EQ(stick.files.Find(u"mine.CMO")->size(), kBoardTag.size() + WorkingCache().View(profileVariable).size());

    Answer(fake::kEsc);
    EXPECT_TRUE(ShowsText(u"Do you want to exit OVANI User Profile?"));
    Answer();
    EXPECT_EQ(launched, Status::Success);
}

TEST_F(UserProfile, RefusesAFileForAnotherBoardAndLeavesTheSettings) {
    fake::Drive& stick = firmware.AddUsbDrive();
    stick.files.Put(u"other.CMO", Ascii("OTHER-BOARD"));
    stick.files.Put(u"mixed.Cmo", Ascii("BRASK"));
    EnterSetup();
    const uint8_t before = Setting();
    Open();
    EXPECT_FALSE(ShowsText(u"mixed.Cmo"));
    Answer();
    Answer();
    EXPECT_TRUE(ShowsText(u"(File is not for this platform)"));
    Answer();
    EXPECT_EQ(Setting(), before);
}

TEST_F(UserProfile, WritesTheSettingsListAsText) {
    fake::Drive& stick = firmware.AddUsbDrive();
    EnterSetup();
    Open();
    SaveAs(kCtrlF2, u"list");
    EXPECT_TRUE(ShowsText(u"BIOS settings saved: fs0:\\list_setting.txt"));
    Answer();
    const Bytes* file = stick.files.Find(u"list_setting.txt");
    ASSERT_NE(file, nullptr);
    ASSERT_GE(file->size(), 4u);
    EXPECT_EQ((*file)[0], 0xFF);
    EXPECT_EQ((*file)[1], 0xFE);
    std::u16string text(file->size() / 2, u'\0');
    std::memcpy(text.data(), file->data(), text.size() * 2);
    EXPECT_EQ(text[1], u'[');
    EXPECT_NE(text.find(u"]\r\n"), text.npos);
    EXPECT_NE(text.find(u"\r\nOverclock Tuner ["), text.npos);
}

TEST_F(UserProfile, ANameThatWouldLeaveTheFolderIsRefused) {
    for (const auto* name : {u"..\\up", u"fs1:x", u"a/b", u".."})
        EXPECT_FALSE(IsPlainProfileName(name)) << ToUtf8(name);
    for (const auto* name : {u"mine", u"a.b", u"x_1"}) EXPECT_TRUE(IsPlainProfileName(name)) << ToUtf8(name);

    fake::Drive& stick = firmware.AddUsbDrive();
    EnterSetup();
    Open();
    SaveAs(kF2, u"..\\up");
    EXPECT_TRUE(ShowsText(u"A file name may not hold"));
    Answer();
    EXPECT_THAT(stick.files.List(), IsEmpty());
}

TEST_F(UserProfile, AFailedSaveSaysSoAndKeepsTheProfileThatWasThere) {
    fake::Drive& stick = firmware.AddUsbDrive();
    stick.files.Put(u"mine.CMO", Ascii("BRASK-OLD"));
    EnterSetup();
    Open();
    stick.files.writeFailure = Status::VolumeFull;
    SaveAs(kF2, u"mine");
    EXPECT_TRUE(ShowsText(u"OVANI User Profile failed to save the profile."));
    EXPECT_FALSE(ShowsText(u"BIOS settings saved"));
    Answer();
    EXPECT_THAT(stick.files.List(), ElementsAre(u"mine.CMO"));
    EXPECT_EQ(*stick.files.Find(u"mine.CMO"), Ascii("BRASK-OLD"));

    stick.files.writeFailure = Status::Success;
    stick.files.readOnly = true;
    SaveAs(kF2, u"mine");
    EXPECT_TRUE(ShowsText(u"USB flash drive with NTFS format is not supported."));
    Answer();
    EXPECT_EQ(*stick.files.Find(u"mine.CMO"), Ascii("BRASK-OLD"));
}

TEST_F(UserProfile, WithoutAStickThePageDoesNotOpen) {
    EnterSetup();
    Open();
    EXPECT_TRUE(ShowsText(u"Unable to launch OVANI User Profile"));
    Answer();
    EXPECT_EQ(launched, Status::LoadError);
}

}  // namespace
}  // namespace ovani::test
