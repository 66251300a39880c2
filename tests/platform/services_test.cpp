// The parts of the base library that wrap the firmware's services.
#include <gmock/gmock.h>

#include "platform/base/events.h"
#include "platform/base/file_replace.h"
#include "platform/base/files.h"
#include "platform/base/firmware_file.h"
#include "platform/base/hob.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"
#include "tests/fake/firmware.h"

namespace ovani {
namespace {

using testing::ElementsAre;

constexpr Guid kSomeGuid = MakeGuid("11111111-2222-3333-4444-555555555555");

class Services : public testing::Test {
protected:
    fake::Firmware& firmware = fake::PowerOn();
};

TEST_F(Services, ReadsVariablesOfAnySizeAndTellsFailureFromAbsence) {
    const Bytes large(20'000, 0x5A);
    ASSERT_EQ(WriteVariable(u"Large", kSomeGuid, efi::kVariableNvBs, large), Status::Success);
    Bytes data;
    uint32_t attributes = 0;
    EXPECT_EQ(ReadVariable(u"Large", kSomeGuid, data, &attributes), Status::Success);
    EXPECT_EQ(data, large);
    EXPECT_EQ(attributes, efi::kVariableNvBs);
    EXPECT_FALSE(ReadVariableAs<uint32_t>(u"Large", kSomeGuid));
    // A store may hold a variable of no bytes, which the firmware reports only into a buffer.
    firmware.variables.Put(u"Empty", kSomeGuid, {}, efi::kVariableNvBsRt);
    data = {1};
    EXPECT_EQ(ReadVariable(u"Empty", kSomeGuid, data, &attributes), Status::Success);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(attributes, efi::kVariableNvBsRt);

    firmware.variables.FailReads(u"Large");
    EXPECT_EQ(ReadVariable(u"Large", kSomeGuid, data), Status::DeviceError);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(DeleteVariable(u"Absent", kSomeGuid), Status::Success);
    firmware.variables.FailWrites(u"Large", Status::WriteProtected);
    EXPECT_EQ(DeleteVariable(u"Large", kSomeGuid), Status::WriteProtected);
}

TEST_F(Services, ListsVariablesWithLongNames) {
    const std::u16string longName(700, u'n');
    firmware.variables.Put(longName, kSomeGuid, Bytes{1});
    firmware.variables.Put(u"Last", kSomeGuid, Bytes{1});
    std::vector<std::u16string> names;
    for (const VariableName& variable : ListVariables()) names.push_back(variable.name);
    EXPECT_THAT(names, ElementsAre(u"PlatformLang", u"PlatformLangCodes", longName, u"Last"));
}

TEST_F(Services, ATimerWaitsForARaisedPriorityAndMayCloseItself) {
    const size_t openBefore = firmware.events.OpenCount();
    const std::string captured(100, 'c');
    std::string seen;
    Event timer;
    timer = Event::Notifying([&timer, &seen, captured] {
        timer.Close();
        seen += captured;
    });
    timer.StartPeriodic(100);
    {
        const RaisedTpl raised(efi::Tpl::Callback);
        firmware.RunFor(250);
        EXPECT_EQ(seen, "");
    }
    firmware.RunFor(1000);
    EXPECT_EQ(seen, captured);
    EXPECT_EQ(firmware.events.OpenCount(), openBefore);
}

TEST_F(Services, AProtocolEventSeesEachNewHandle) {
    std::vector<efi::Handle> seen;
    Event event;
    event = Event::OnProtocol(kSomeGuid, [&] {
        while (efi::Handle handle = event.NextNewHandle()) seen.push_back(handle);
    });
    efi::Handle first = nullptr, second = nullptr;
    InstallProtocol(first, kSomeGuid, nullptr);
    InstallProtocol(second, kSomeGuid, nullptr);
    EXPECT_THAT(seen, ElementsAre(first, second));
    EXPECT_TRUE(HasProtocol(first, kSomeGuid));
}

TEST_F(Services, FindsTheImagesOwnSectionAmongOthersAndFreesTheRest) {
    firmware.volume.AddSection(fake::Firmware::kImageFile, efi::SectionType::FreeformSubtypeGuid, Bytes{1, 2});
    firmware.volume.AddFreeformSection(fake::Firmware::kImageFile, efi::kHobListGuid, Bytes{3});
    EXPECT_FALSE(ReadOwnFreeformSection(firmware.image, kSomeGuid));
    firmware.volume.AddFreeformSection(fake::Firmware::kImageFile, kSomeGuid, Bytes{4, 5});
    EXPECT_EQ(ReadOwnFreeformSection(firmware.image, kSomeGuid), (Bytes{4, 5}));
    EXPECT_EQ(firmware.memory.LivePoolBuffers(), 0U);
}

TEST_F(Services, SkipsHandOffBlocksThatAreTooShort) {
    firmware.Handoff().bootMode = efi::BootMode::Recovery;
    firmware.AddHob(BytesOf(efi::HobHeader{efi::HobType::Capsule, sizeof(efi::HobHeader), 0}));
    firmware.AddHob(BytesOf(efi::CapsuleHob{{efi::HobType::Capsule, sizeof(efi::CapsuleHob), 0}, 0x1000, 77}));
    EXPECT_EQ(GetBootMode(), efi::BootMode::Recovery);
    ASSERT_EQ(FindHobs<efi::CapsuleHob>().size(), 1U);
    EXPECT_EQ(FindHobs<efi::CapsuleHob>()[0]->length, 77U);
}

TEST_F(Services, ListsAFolderAndReportsAFullVolume) {
    fake::Drive& drive = firmware.AddUsbDrive();
    const std::u16string longName(250, u'f');
    drive.files.Put(u"docs\\" + longName, Bytes(10));
    drive.files.capacity = 12;
    {
        File root, folder, file;
        ASSERT_EQ(File::OpenRoot(drive.partition.handle, root), Status::Success);
        ASSERT_EQ(root.Open(u"DOCS", efi::kFileModeRead, folder), Status::Success);
        std::vector<std::u16string> names;
        for (FileDetails entry; folder.ReadEntry(entry) == Status::Success;) names.push_back(entry.name);
        EXPECT_THAT(names, ElementsAre(u".", u"..", longName));

        const uint64_t create = efi::kFileModeRead | efi::kFileModeWrite | efi::kFileModeCreate;
        ASSERT_EQ(folder.Open(u"..\\new", create, file), Status::Success);
        EXPECT_EQ(file.Write(Bytes{1, 2}), Status::Success);
        EXPECT_EQ(file.Write(Bytes{3}), Status::VolumeFull);
    }
    EXPECT_EQ(*drive.files.Find(u"new"), (Bytes{1, 2}));
    EXPECT_EQ(drive.files.OpenFiles(), 0U);
}

TEST_F(Services, RenamesAFileInItsFolderButNotOverAnother) {
    fake::Drive& drive = firmware.AddUsbDrive();
    drive.files.Put(u"docs\\trial.new", Bytes{7, 8, 9});
    drive.files.Put(u"docs\\taken.CMO", Bytes{1});
    {
        File root, file;
        ASSERT_EQ(File::OpenRoot(drive.partition.handle, root), Status::Success);
        const uint64_t write = efi::kFileModeRead | efi::kFileModeWrite;
        ASSERT_EQ(root.Open(u"docs\\trial.new", write, file), Status::Success);
        EXPECT_NE(file.Rename(u"taken.CMO"), Status::Success);
        EXPECT_EQ(file.Rename(u"mine.CMO"), Status::Success);
    }
    EXPECT_EQ(drive.files.Find(u"docs\\trial.new"), nullptr);
    EXPECT_EQ(*drive.files.Find(u"docs\\mine.CMO"), (Bytes{7, 8, 9}));
    EXPECT_EQ(*drive.files.Find(u"docs\\taken.CMO"), Bytes{1});
    EXPECT_EQ(drive.files.OpenFiles(), 0U);
}

// A file replaced whole in a folder of its drive: the trial lies beside it in that folder and takes no file of the
// user's, and a file that cannot be replaced is refused before anything is written.
TEST_F(Services, ReplacesAFileWholeInItsFolderAndRefusesOneThatCannotBe) {
    const auto ascii = [](std::string_view text) { return Bytes(text.begin(), text.end()); };
    fake::Drive& drive = firmware.AddUsbDrive();
    drive.files.Put(u"docs\\mine.CMO", ascii("OLD"));
    drive.files.Put(u"docs\\mine.~0", ascii("USER"));
    drive.files.Put(u"docs\\locked.CMO", ascii("LOCKED"));
    drive.files.MakeReadOnly(u"docs\\locked.CMO");
    {
        File root;
        ASSERT_EQ(File::OpenRoot(drive.partition.handle, root), Status::Success);
        const ReplaceOptions options{.trialDropsExtension = true};
        EXPECT_EQ(ReplaceFileWhole(root, u"\\docs\\mine.CMO", ascii("NEW"), options).status, Status::Success);
        EXPECT_EQ(*drive.files.Find(u"docs\\mine.CMO"), ascii("NEW"));
        const Replacement locked = ReplaceFileWhole(root, u"\\docs\\locked.CMO", ascii("NEW"), options);
        EXPECT_EQ(locked.status, Status::AccessDenied);
        EXPECT_TRUE(locked.refused);

        // A drive that cannot rename has the bytes written again under the name.
        drive.files.renameFailure = Status::Unsupported;
        EXPECT_EQ(ReplaceFileWhole(root, u"\\docs\\mine.CMO", ascii("NEWER"), {.rewriteWithoutRename = true}).status,
                  Status::Success);
    }
    EXPECT_THAT(drive.files.List(), ElementsAre(u"docs"));
    EXPECT_THAT(drive.files.List(u"docs"), testing::UnorderedElementsAre(u"mine.CMO", u"mine.~0", u"locked.CMO"));
    EXPECT_EQ(*drive.files.Find(u"docs\\mine.CMO"), ascii("NEWER"));
    EXPECT_EQ(*drive.files.Find(u"docs\\mine.~0"), ascii("USER"));
    EXPECT_EQ(*drive.files.Find(u"docs\\locked.CMO"), ascii("LOCKED"));
    EXPECT_EQ(drive.files.OpenFiles(), 0U);
}

// The names that the trial and the old file take beside the file are found before anything is written: one for a new
// file, two where an old one steps aside. Where they are not free, the folder keeps what it holds and nothing more.
TEST_F(Services, AReplaceFindsItsNamesBesideTheFileBeforeItWrites) {
    const struct {
        std::u16string_view folder;
        int taken;
        bool old, replaced;
    } cases[] = {
        {u"old8", 8, true, true},
        {u"old9", 9, true, false},
        {u"new9", 9, false, true},
        {u"new10", 10, false, false},
    };
    const auto ascii = [](std::string_view text) { return Bytes(text.begin(), text.end()); };
    fake::Drive& drive = firmware.AddUsbDrive();
    File root;
    ASSERT_EQ(File::OpenRoot(drive.partition.handle, root), Status::Success);
    for (const auto& c : cases) {
        const std::u16string folder(c.folder);
        SCOPED_TRACE(Narrow(folder));
        drive.files.MakeFolder(folder);
        for (int number = 0; number < c.taken; ++number)
            drive.files.Put(folder + u"\\mine.~" + char16_t(u'0' + number), ascii("USER"));
        if (c.old) drive.files.Put(folder + u"\\mine.CMO", ascii("OLD"));
        std::vector<std::u16string> expected = drive.files.List(folder);
        if (c.replaced && !c.old) expected.push_back(u"mine.CMO");

        const Replacement replaced = ReplaceFileWhole(root, u"\\" + folder + u"\\mine.CMO", ascii("NEW"),
                                                      {.trialDropsExtension = true, .rewriteWithoutRename = true});
        EXPECT_EQ(Succeeded(replaced.status), c.replaced);
        EXPECT_THAT(drive.files.List(folder), testing::UnorderedElementsAreArray(expected));
        const Bytes* named = drive.files.Find(folder + u"\\mine.CMO");
        if (c.replaced || c.old) {
            ASSERT_NE(named, nullptr);
            EXPECT_EQ(*named, ascii(c.replaced ? "NEW" : "OLD"));
        }
        for (int number = 0; number < c.taken; ++number)
            EXPECT_EQ(*drive.files.Find(folder + u"\\mine.~" + char16_t(u'0' + number)), ascii("USER"));
    }
    EXPECT_EQ(drive.files.OpenFiles(), 1u);  // the root
}

}  // namespace
}  // namespace ovani
