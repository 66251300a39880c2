// The user-profile page: a profile saved to a USB stick and loaded back, the list of settings beside it, and the
// refusals of a file for another board and of a name that would leave the folder.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>

#include "board/profiles/profile_service.h"
#include "engine/forms/tables.h"
#include "engine/questions/control_values.h"
#include "engine/variables/cache.h"
#include "include/variables/fan.h"
#include "include/variables/overclock.h"
#include "include/variables/setup.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "setupui/board/fan_tuning.h"
#include "setupui/board/working_variable.h"
#include "setupui/profiles/user_profile.h"
#include "setupui/session/features.h"
#include "tests/fake/devices/replace_faults.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr fake::Key kF2{efi::kScanF2, 0};
constexpr fake::Key kCtrlF2 = fake::Key(efi::kScanF2, 0).With(efi::kLeftControlPressed);

Bytes Ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The fan page's chart: where its point area starts on the screen, and its size in pixels.
constexpr int kChartX = 325 + 10, kChartY = 244 + 10, kChartWidth = 495, kChartHeight = 246;

class UserProfile : public SystemTest {
protected:
    ~UserProfile() override {
        if (firmware.GetState() == fake::State::Running) CloseSetup();
    }

    // As the user does: the board's entry on the tools tab, through the setup utility protocol.
    void Open() {
        OpenTab(u"Tools");
        EnterRow(u"OVANI User Profile");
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

    /// A new stick with the settings saved on it under `name`, from the page that stays open.
    fake::Drive& StickWithSavedProfile(std::u16string_view name) {
        fake::Drive& stick = firmware.AddUsbDrive();
        EnterSetup();
        Open();
        SaveAs(kF2, name);
        Answer();
        return stick;
    }

    void Leave() {
        Answer(fake::kEsc);
        ASSERT_TRUE(ShowsText(u"Do you want to exit OVANI User Profile?"));
        Answer();
        ASSERT_FALSE(ShowsText(u"File Path: "));
    }

    // As another driver asks for a line of text while setup runs: it asks on F8 here, for `buffer`.
    void OpenTheProtocolsEditBox(std::span<char16_t> buffer) {
        static std::span<char16_t> asked;
        asked = buffer;
        Features().hotKeys.push_back({efi::kScanF8, [] {
                                          auto* setup = LocateProtocol<SetupUtilityProtocol>();
                                          if (setup) setup->ShowEditBox(nullptr, 0, 0, asked.data(), asked.size());
                                      }});
        firmware.Press(fake::Key{efi::kScanF8, 0});
        WaitForRest();
        Features().hotKeys.pop_back();
    }

    std::u16string Tuner() {
        OpenTab(u"Tuning");
        FocusRow(u"Overclock Tuner");
        return TextRightOf(u"Overclock Tuner");
    }

    void SaveProfile() {
        Open();
        SaveAs(kF2, u"mine");
        Answer();
        Leave();
    }

    void LoadProfileBack() {
        Open();
        Answer();
        Answer();
        EXPECT_TRUE(ShowsText(u"BIOS settings loaded successfully!"));
        Answer();
        Leave();
    }

    /// Saves a profile, has the optimized defaults change the settings, and loads the profile over them.
    void SaveLoadDefaultsAndLoadBack() {
        SaveProfile();
        firmware.Press(fake::F(5));
        WaitForRest();
        Answer();
        OpenTab(u"Main");  // from the tab bar, where the defaults leave the focus, to a tab's rows
        LoadProfileBack();
    }

    // Drags each middle point of the fan's manual curve past a corner of the chart and applies it, in the order in
    // which none stops the next: from the left for the left corners, from the right for the right ones.
    void DragManualPointsTo(size_t fan, bool right, bool bottom) {
        for (int i = 0; i < 3; ++i) {
            const size_t point = right ? 3 - i : 1 + i;
            const FanCurve& manual = LiveFanRecord(FanItemOf(fan))->manual;
            const int x = kChartX + manual.x[point] * kChartWidth / 100;
            const int y = kChartY + kChartHeight - PercentFromDuty(manual.y[point]) * kChartHeight / 100;
            firmware.Drag(x, y, right ? kChartX + kChartWidth + 40 : kChartX - 40,
                          bottom ? kChartY + kChartHeight + 40 : kChartY - 40);
            WaitForRest();
            ClickText(u"Apply");
        }
    }
};

LumFan WorkingFans() { return *ReadWorkingVariable<LumFan>(); }

size_t DriveOf(const FanSettings& fan) { return fan.controlMode == FanControlMode::Dc ? kDcDrive : kPwmDrive; }

// A fan's settings as far as its questions show them: the points of the way that its header drives it.
std::vector<int> ShownSettings(const FanSettings& fan) {
    const size_t drive = DriveOf(fan);
    return {static_cast<int>(fan.controlMode),
            static_cast<int>(fan.profile),
            fan.upperTemperature,
            fan.upperPercent,
            fan.middleTemperature[drive],
            fan.middlePercent[drive],
            fan.lowerTemperature[drive],
            fan.lowerPercent[drive],
            drive == kDcDrive ? fan.allowStop : 0};
}

TEST_F(UserProfile, SavesAProfileAndLoadsItBackAfterAChange) {
    fake::Drive& stick = firmware.AddUsbDrive();
    EnterSetup();
    ASSERT_EQ(Tuner(), u"Auto");
    Open();
    EXPECT_TRUE(ShowsText(u"File Path: fs0:\\"));
    SaveAs(kF2, u"mine");
    EXPECT_TRUE(ShowsText(u"BIOS settings saved: fs0:\\mine.CMO"));
    Answer();
    EXPECT_THAT(stick.files.List(), ElementsAre(u"mine.CMO"));
    const Bytes profile = *stick.files.Find(u"mine.CMO");
    SaveScreenshot("user_profile");
    Leave();
    EXPECT_EQ(FocusedRow(), u"OVANI User Profile");

    OpenTab(u"Tuning");
    ChooseOption(u"Overclock Tuner", u"Manual");
    ASSERT_EQ(Tuner(), u"Manual");
    Open();
    // The folder list holds the file; Enter loads it.
    Answer();
    EXPECT_TRUE(ShowsText(u"Do you want to load the BIOS settings?"));
    Answer();
    EXPECT_TRUE(ShowsText(u"BIOS settings loaded successfully!"));
    Answer();
    Leave();
    EXPECT_EQ(Tuner(), u"Auto");

    // A shorter file under the same name is replaced whole, and nothing is left beside it.
    stick.files.Put(u"mine.CMO", ToBytes(BytesOf(uint64_t{0})));
    Open();
    SaveAs(kF2, u"mine");
    Answer();
    EXPECT_THAT(stick.files.List(), ElementsAre(u"mine.CMO"));
    EXPECT_EQ(*stick.files.Find(u"mine.CMO"), profile);
}

TEST_F(UserProfile, RefusesAFileForAnotherBoardAndLeavesTheSettings) {
    fake::Drive& stick = StickWithSavedProfile(u"other");
    // The same settings, as another board's firmware would write them.
    Bytes other = *stick.files.Find(u"other.CMO");
    const size_t model = offsetof(board::ProfileHeader, model);
    std::memcpy(&other[model], "Brask M200", 10);
    stick.files.Put(u"other.CMO", other);
    stick.files.Put(u"mixed.Cmo", other);
    Leave();
    OpenTab(u"Tuning");
    ChooseOption(u"Overclock Tuner", u"Manual");

    Open();
    EXPECT_FALSE(ShowsText(u"mixed.Cmo"));
    Answer();
    Answer();
    EXPECT_TRUE(ShowsText(u"(File is not for this platform)"));
    Answer();
    Leave();
    EXPECT_EQ(Tuner(), u"Manual");
}

// A profile as a file made by hand for this board would hold it: the question's value set, the checksum made to fit.
Bytes WithByte(Bytes file, const VariableRecord& variable, size_t offset, uint8_t value) {
    board::ProfileHeader header;
    std::memcpy(&header, file.data(), sizeof header);
    size_t at = sizeof header;
    for (uint16_t i = 0; i < header.settingCount; ++i) {
        board::ProfileSettingHeader setting;
        std::memcpy(&setting, &file.at(at), sizeof setting);
        std::u16string name(setting.nameLength, u'\0');
        std::memcpy(name.data(), &file.at(at + sizeof setting), name.size() * sizeof(char16_t));
        at += sizeof setting + name.size() * sizeof(char16_t);
        if (name == variable.name && setting.guid == variable.guid) file.at(at + offset) = value;
        at += setting.size;
    }
    uint32_t checksum = 0;
    Boot().CalculateCrc32(&file[sizeof header], file.size() - sizeof header, &checksum);
    header.bodyChecksum = checksum;
    std::memcpy(file.data(), &header, sizeof header);
    return file;
}

Bytes WithValue(Bytes file, const ControlRecord& question, uint8_t value) {
    return WithByte(std::move(file), Tables().variables.at(question.variable), question.valueOffset, value);
}

// Each value that a profile changes must be one that its question offers; a question that the user cannot change
// keeps its value. Whether it can is decided by the values that the profile brings.
TEST_F(UserProfile, AHandMadeFileSetsOnlyWhatTheFormsOffer) {
    fake::Drive& stick = StickWithSavedProfile(u"mine");
    Leave();
    const Bytes saved = *stick.files.Find(u"mine.CMO");
    const auto value = [&](std::u16string_view prompt) {
        const ControlRecord& question = Control(prompt);
        uint8_t byte = 0;
        EXPECT_EQ(VariableFieldGet(question.variable, question.valueOffset, MutableBytesOf(byte)), Status::Success);
        return byte;
    };
    const auto load = [&](const Bytes& file) {
        stick.files.Put(u"mine.CMO", file);
        Open();
        Answer();
        Answer();
        const bool loaded = ShowsText(u"BIOS settings loaded successfully!");
        EXPECT_TRUE(loaded || ShowsText(u"OVANI User Profile failed to load the profile."));
        Answer();
        Leave();
        return loaded;
    };
    using Changes = std::vector<std::pair<std::u16string_view, uint8_t>>;
    const struct {
        Changes changes;
        bool loaded;
        uint8_t tuner, ratio, boost;
    } cases[] = {
        // No option of the tuner has this value; the valid change beside it is not taken either.
        {{{u"Overclock Tuner", 0x77}, {u"Performance Boost", 1}}, false, 0, 36, 0},
        {{{u"Performance Boost", 2}}, false, 0, 36, 0},
        // The ratio is shown under the manual tuner, and 99 is beyond its maximum.
        {{{u"Overclock Tuner", 1}, {u"CPU Core Ratio", 99}}, false, 0, 36, 0},
        // Under the automatic tuner the ratio is hidden: it keeps its value while the rest is taken.
        {{{u"CPU Core Ratio", 40}, {u"Performance Boost", 1}}, true, 0, 36, 1},
        {{{u"Overclock Tuner", 1}, {u"CPU Core Ratio", 40}}, true, 1, 40, 0},
    };
    for (const auto& c : cases) {
        Bytes file = saved;
        for (const auto& [prompt, byte] : c.changes) file = WithValue(file, Control(prompt), byte);
        EXPECT_EQ(load(file), c.loaded);
        EXPECT_EQ(std::tuple(value(u"Overclock Tuner"), value(u"CPU Core Ratio"), value(u"Performance Boost")),
                  std::tuple(c.tuner, c.ratio, c.boost));
        ASSERT_TRUE(load(saved));
    }

    // No question holds the factory fan curves: a file that stops a fan at every temperature changes none of them,
    // while the rest of it is taken.
    const auto& variables = Tables().variables;
    const auto curves = std::ranges::find_if(variables, [](const auto& v) { return v.name == LumFanConfig::kName; });
    ASSERT_NE(curves, variables.end());
    const auto index = static_cast<uint32_t>(curves - variables.begin());
    const Bytes factory = VariableCacheCopy(index);
    constexpr size_t kFirstDuty = offsetof(FactoryFanCurve, duties);
    EXPECT_TRUE(load(WithByte(WithValue(saved, Control(u"Performance Boost"), 1), *curves, kFirstDuty, 0)));
    EXPECT_EQ(VariableCacheCopy(index), factory);
    EXPECT_EQ(value(u"Performance Boost"), 1);
}

// The fan page lets points be dragged to 0 degrees and down to a calibrated fan's few percent: a profile saved at
// each corner of the chart brings back every point.
TEST_F(UserProfile, AProfileSavedAtTheFanPagesExtremesLoadsBackWhole) {
    firmware.AddUsbDrive();
    EnterSetup();
    // A chassis fan on DC; calibration then finds 29, 45 and 14 percent.
    firmware.Press(fake::F(6));
    WaitForRest();
    ClickText(u"CHA1 FAN");
    ClickText(u"DC");
    ClickText(u"Optimize All");
    firmware.Press(fake::kEsc);
    WaitForRest();
    constexpr uint8_t kCalibrated[kFanCount] = {29, 45, 14};
    constexpr const char16_t* kFanNames[kFanCount] = {u"CPU FAN", u"CHA1 FAN", u"CHA2 FAN"};

    for (const bool right : {false, true}) {
        for (const bool bottom : {false, true}) {
            firmware.Press(fake::F(6));
            WaitForRest();
            for (size_t fan = 0; fan < kFanCount; ++fan) {
                ClickText(kFanNames[fan]);
                ClickText(u"Manual");
                DragManualPointsTo(fan, right, bottom);
            }
            firmware.Press(fake::kEsc);
            WaitForRest();
            const LumFan saved = WorkingFans();
            for (size_t fan = 0; fan < kFanCount; ++fan) {
                const FanSettings& settings = saved.fans[fan];
                const size_t drive = DriveOf(settings);
                EXPECT_EQ(right ? settings.upperTemperature : settings.lowerTemperature[drive], right ? 75 : 0) << fan;
                EXPECT_EQ(bottom ? settings.lowerPercent[drive] : settings.upperPercent,
                          bottom ? kCalibrated[fan] : 100)
                    << fan;
            }

            SaveLoadDefaultsAndLoadBack();
            for (size_t fan = 0; fan < kFanCount; ++fan)
                EXPECT_EQ(ShownSettings(WorkingFans().fans[fan]), ShownSettings(saved.fans[fan]))
                    << "fan " << fan << (right ? " right" : " left") << (bottom ? " bottom" : " top");
        }
    }
}

// The easy mode's tuning preset lives in a question that is never shown; a profile brings it back with the switches
// that it sets, and the easy mode shows it again. This processor offers Normal and Optimal, and a change of a switch
// makes the preset Customized.
TEST_F(UserProfile, AProfileSavedUnderEachTuningPresetLoadsItBack) {
    firmware.AddUsbDrive();
    EnterSetup();
    const auto preset = [] {
        const auto overclock = *ReadWorkingVariable<OcSettingsVariable>();
        return std::tuple(ReadWorkingVariable<SetupVariable>()->tuningPreset, overclock.powerSaving,
                          overclock.performanceBoost);
    };
    const auto toEasyModeAndBack = [&](const std::function<void()>& there) {
        firmware.Press(fake::F(7));
        WaitForRest();
        there();
        firmware.Press(fake::F(7));
        WaitForRest();
    };
    // A click on the preset's name steps to the next, which is set when the advanced mode comes back.
    const auto stepPreset = [&] {
        toEasyModeAndBack([] {
            for (const auto* name : {u"Normal", u"OVANI Optimal", u"Customized"}) {
                if (ShowsText(name)) return ClickText(name);
            }
        });
    };
    const auto flipBoost = [&] {
        OpenTab(u"Tuning");
        EnterRow(u"Performance Boost");
        toEasyModeAndBack([] {});
    };
    const struct {
        std::u16string_view name;
        std::function<void()> choose;
    } cases[] = {{u"OVANI Optimal", stepPreset}, {u"Normal", stepPreset}, {u"Customized", flipBoost}};
    for (const auto& c : cases) {
        c.choose();
        const auto saved = preset();
        SaveProfile();
        stepPreset();
        ASSERT_NE(preset(), saved) << ToUtf8(c.name);
        LoadProfileBack();
        EXPECT_EQ(preset(), saved) << ToUtf8(c.name);
        toEasyModeAndBack([&] { EXPECT_TRUE(ShowsText(c.name)) << ToUtf8(c.name); });
        EXPECT_EQ(preset(), saved) << ToUtf8(c.name);
    }
}

TEST_F(UserProfile, WritesTheSettingsListAsText) {
    fake::Drive& stick = firmware.AddUsbDrive();
    EnterSetup();
    // A value that none of the choices has is listed as none of them.
    const QuestionField unmatched = FieldOf(Control(u"Launch CSM"));
    ASSERT_FALSE(Failed(VariableFieldUpdate(unmatched.variable, unmatched.offset, BytesOf(uint8_t{7}))));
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
    EXPECT_NE(text.find(u"\r\nOverclock Tuner [Auto]\r\n"), text.npos);
    EXPECT_NE(text.find(u"\r\nLaunch CSM []\r\n"), text.npos);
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

// The trial copy of a save takes no file of the user's, and whatever fails the drive keeps one whole profile.
TEST_F(UserProfile, ASaveTouchesNoOtherFileAndAlwaysLeavesAWholeProfile) {
    fake::Drive& stick = firmware.AddUsbDrive();
    stick.files.Put(u"mine.new", Ascii("USER"));
    stick.files.Put(u"mine.CMO", Ascii("BRASK-OLD"));
    EnterSetup();
    Open();
    SaveAs(kF2, u"mine");
    EXPECT_TRUE(ShowsText(u"BIOS settings saved: fs0:\\mine.CMO"));
    Answer();
    EXPECT_THAT(stick.files.List(), UnorderedElementsAre(u"mine.new", u"mine.CMO"));
    EXPECT_EQ(*stick.files.Find(u"mine.new"), Ascii("USER"));
    const Bytes profile = *stick.files.Find(u"mine.CMO");
    ASSERT_NE(profile, Ascii("BRASK-OLD"));

    // A file system that cannot rename has the bytes written again under the name.
    stick.files.renameFailure = Status::Unsupported;
    stick.files.Put(u"mine.CMO", Ascii("BRASK-OLD"));
    SaveAs(kF2, u"mine");
    EXPECT_TRUE(ShowsText(u"BIOS settings saved: fs0:\\mine.CMO"));
    Answer();
    EXPECT_THAT(stick.files.List(), UnorderedElementsAre(u"mine.new", u"mine.CMO"));
    EXPECT_EQ(*stick.files.Find(u"mine.CMO"), profile);

    // When that write fails too, the trial is the copy that stays.
    stick.files.writeFailure = Status::DeviceError;
    stick.files.writeFailureName = u"mine.CMO";
    SaveAs(kF2, u"mine");
    EXPECT_TRUE(ShowsText(u"OVANI User Profile failed to save the profile."));
    Answer();
    const std::vector<std::u16string> names = stick.files.List();
    EXPECT_EQ(
        std::ranges::count_if(names, [&](const std::u16string& name) { return *stick.files.Find(name) == profile; }),
        1);
    EXPECT_EQ(*stick.files.Find(u"mine.new"), Ascii("USER"));
}

// Each step of a save failed in turn by the stick, each under a name of its own: the name holds the old profile or the
// whole new one, the box says which, and the stick keeps nothing else but the old profile where it would not delete it.
TEST_F(UserProfile, EachStepFailingLeavesTheOldProfileOrTheWholeNewOne) {
    fake::Drive& stick = StickWithSavedProfile(u"whole");
    ASSERT_TRUE(stick.files.Find(u"whole.CMO"));
    const Bytes profile = *stick.files.Find(u"whole.CMO");
    const Bytes old = Ascii("BRASK-OLD");
    char16_t row = u'0';
    for (const fake::ReplaceStepFault& fault : fake::ReplaceStepFaults()) {
        SCOPED_TRACE(fault.step);
        const std::u16string name = std::u16string(u"step") + row++;
        const std::u16string file = name + u".CMO";
        stick.files.Put(file, old);
        fault.inject(stick.files, file, name);
        const fake::FolderSnapshot before = fake::SnapshotRoot(stick.files);
        SaveAs(kF2, name);
        const bool saved = ShowsText(u"BIOS settings saved: fs0:\\" + file);
        if (!saved) {
            EXPECT_TRUE(ShowsText(u"OVANI User Profile failed to save the profile.") ||
                        ShowsText(u"USB flash drive with NTFS format is not supported."));
        }
        Answer();
        stick.files.fault = nullptr;
        fake::ExpectReplaced(stick.files, file, before, old, profile, saved, fault.rewriting);
    }
}

// A profile or a settings list that cannot be replaced is refused before anything is written: the box says that the
// drive cannot be written, and the drive keeps the same files however often the user tries.
TEST_F(UserProfile, ARefusedSaveLeavesTheDriveAsItWas) {
    const struct {
        const char* what;
        fake::Key key;
        std::u16string_view name, file;
        bool folder;
    } cases[] = {
        {"a read-only profile", kF2, u"mine", u"mine.CMO", false},
        {"a read-only settings list", kCtrlF2, u"list", u"list_setting.txt", false},
        {"a folder of the profile's name", kF2, u"old", u"old.CMO", true},
    };
    fake::Drive& stick = firmware.AddUsbDrive();
    for (const auto& c : cases) {
        if (c.folder) {
            stick.files.Put(std::u16string(c.file) + u"\\notes.txt", Ascii("NOTES"));
        } else {
            stick.files.Put(c.file, Ascii("BRASK-OLD"));
            stick.files.MakeReadOnly(c.file);
        }
    }
    const std::vector<std::u16string> before = stick.files.List();
    EnterSetup();
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // More tries than there are trial names.
        for (int attempt = 0; attempt < 12; ++attempt) {
            SaveAs(c.key, c.name);
            ASSERT_TRUE(ShowsText(u"USB flash drive with NTFS format is not supported.")) << attempt;
            Answer();
        }
        EXPECT_EQ(stick.files.List(), before);
        const Bytes* kept =
            stick.files.Find(c.folder ? std::u16string(c.file) + u"\\notes.txt" : std::u16string(c.file));
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(*kept, Ascii(c.folder ? "NOTES" : "BRASK-OLD"));
    }
    EXPECT_EQ(stick.files.OpenFiles(), 0u);
}

// The longest name that the box takes, names with the signs and spaces that a file name may hold, and ten saves in a
// row under one name: each is saved under the name typed and loads back.
TEST_F(UserProfile, AProfileSavedUnderAnyNameTheBoxTakesLoadsBack) {
    fake::Drive& stick = firmware.AddUsbDrive();
    EnterSetup();
    const std::u16string_view names[] = {u"Brask-M100+OC tuned1", u"a b", u"mine"};
    const int saves[] = {1, 1, 10};
    std::vector<std::u16string> files;
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(ToUtf8(names[i]));
        const std::u16string file = std::u16string(names[i]) + u".CMO";
        files.push_back(file);
        ASSERT_EQ(Tuner(), u"Auto");
        Open();
        for (int save = 0; save < saves[i]; ++save) {
            SaveAs(kF2, names[i]);
            ASSERT_TRUE(ShowsText(u"BIOS settings saved: fs0:\\" + file)) << save;
            Answer();
        }
        Leave();
        EXPECT_EQ(stick.files.List(), files);

        OpenTab(u"Tuning");
        ChooseOption(u"Overclock Tuner", u"Manual");
        // The newest file is the last row of the folder.
        Open();
        Answer(fake::kEnd);
        Answer();
        Answer();
        EXPECT_TRUE(ShowsText(u"BIOS settings loaded successfully!"));
        Answer();
        Leave();
        EXPECT_THAT(firmware.debugLog, testing::HasSubstr("profile: loaded " + ToUtf8(file)));
        EXPECT_EQ(Tuner(), u"Auto");
    }
}

TEST_F(UserProfile, ASecondCallWhileThePageRunsIsRefusedAndNoToLeavingKeepsIt) {
    firmware.AddUsbDrive();
    EnterSetup();
    Open();
    static Status second = Status::Success;
    Features().hotKeys.push_back({efi::kScanF8, [] { second = LaunchUserProfile(board::BoardProfileService); }});
    firmware.Press(fake::Key{efi::kScanF8, 0});
    WaitForRest();
    Features().hotKeys.pop_back();
    EXPECT_EQ(second, Status::AlreadyStarted);
    EXPECT_TRUE(ShowsText(u"File Path: "));

    // Esc asks; No keeps the page.
    Answer(fake::kEsc);
    ASSERT_TRUE(ShowsText(u"Do you want to exit OVANI User Profile?"));
    Answer(fake::kRight);
    Answer();
    EXPECT_FALSE(ShowsText(u"Do you want to exit OVANI User Profile?"));
    EXPECT_TRUE(ShowsText(u"File Path: "));
    Leave();
}

// The protocol's other graphical member, which other drivers use to ask for a line of text.
TEST_F(UserProfile, TheProtocolsEditBoxFillsTheCallersBufferAndEndsItInside) {
    EnterSetup();
    char16_t buffer[4] = {};
    OpenTheProtocolsEditBox(buffer);
    EXPECT_TRUE(ShowsText(u"Edit Box"));
    firmware.Type(u"abcdef");
    firmware.Press(fake::kEnter);
    WaitForRest();
    EXPECT_FALSE(ShowsText(u"Edit Box"));
    EXPECT_EQ(std::u16string_view(buffer, std::size(buffer)), std::u16string_view(u"abc", 4));
}

// A modal dialog reads its keys in a loop of its own: those queued together all reach its field, Enter too.
TEST_F(UserProfile, TheProtocolsEditBoxTakesKeysQueuedTogether) {
    EnterSetup();
    char16_t buffer[8] = {};
    OpenTheProtocolsEditBox(buffer);
    ASSERT_TRUE(ShowsText(u"Edit Box"));
    firmware.keyboard.Queue(u"abcdef\r");
    firmware.program.Settle();
    WaitForRest();
    EXPECT_FALSE(ShowsText(u"Edit Box"));
    EXPECT_EQ(std::u16string_view(buffer), u"abcdef");
}

TEST_F(UserProfile, WithoutAStickThePageDoesNotOpen) {
    EnterSetup();
    Open();
    EXPECT_TRUE(ShowsText(u"Unable to launch OVANI User Profile"));
    Answer();
    EXPECT_FALSE(ShowsText(u"File Path: "));
    EXPECT_EQ(FocusedRow(), u"OVANI User Profile");
}

}  // namespace
}  // namespace ovani::test
