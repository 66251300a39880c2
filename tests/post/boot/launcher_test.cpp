#include "post/boot/launcher.h"

#include <gmock/gmock.h>

#include "board/simulated/unhealthy_driver.h"
#include "engine/core/hooks.h"
#include "engine/post_state.h"
#include "engine/text/draw.h"
#include "engine/variables/cache.h"
#include "include/protocols/platform_boot.h"
#include "platform/base/events.h"
#include "platform/base/pool.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/uefi/device_path_nodes.h"
#include "platform/uefi/form_browser.h"
#include "platform/uefi/usb_io.h"
#include "post/boot/load_options.h"
#include "post/flow/flow_state.h"
#include "tests/engine/text_screen.h"
#include "tests/post/boot_fixture.h"

namespace ovani {
namespace {

using testing::ElementsAre;

std::vector<std::string> steps;
void NoteImageStart() { steps.push_back("hook before"); }
void NoteImageReturn() { steps.push_back("hook after"); }

class Launcher : public test::BootTest, private LaunchHost {
protected:
    Launcher() {
        static constexpr HookEntry kHooks[] = {Register<NoteImageStart>(hook::kBeforeImageStart),
                                               Register<NoteImageReturn>(hook::kAfterImageReturn)};
        SetHookTable(kHooks);
        SetLaunchHost(this);
        SetPostState(PostState::FlowRunning);
    }

    DevicePath Install(std::u16string_view file, std::string name, fake::Images::Entry entry = nullptr) {
        drive.files.Put(file, firmware.images.Application(std::move(name), std::move(entry)));
        return drive.PathOf(file);
    }

    Status BootPath(const DevicePath& path) {
        PutOption(1, {.devicePath = path});
        EnumerateLoadOptions();
        return BootOptionByNumber(1);
    }

    fake::Drive& drive = firmware.AddUsbDrive();
    Event readyToBoot = Event::InGroup(
        efi::kReadyToBootEventGroup, [] { steps.push_back("ready"); }, efi::Tpl::Notify);
    Event beforeBoot = Event::OnProtocol(kBeforeBootEvent, [] { steps.push_back("before"); });
    Event afterBoot = Event::OnProtocol(kAfterBootEvent, [] { steps.push_back("after"); });

private:
    void FreezeSecurityDrives() override { steps.push_back("freeze"); }
    void RemoveBootGraphicsTable() override { steps.push_back("remove logo"); }
    void MarkBgrtNotDisplayed() override { steps.push_back("logo gone"); }
    void RestorePostGraphicsMode() override { steps.push_back("mode"); }
};

TEST_F(Launcher, TheApplicationSeesWhatTheOptionPromises) {
    const DevicePath path = Install(u"\\app.efi", "app", [this](efi::Handle) {
        steps.push_back("run");
        EXPECT_EQ(Global(kBootCurrentName), (Bytes{0x0A, 0}));
        EXPECT_EQ(CurrentTpl(), efi::Tpl::Application);
        EXPECT_EQ(CurrentPostState(), PostState::Booting);
        return Status::Success;
    });
    PutOption(10, {.devicePath = path, .optionalData = {1, 2, 3}});
    EnumerateLoadOptions();

    const RaisedTpl callersLevel(efi::Tpl::Callback);
    EXPECT_EQ(BootOptionByNumber(10), Status::Success);
    EXPECT_THAT(steps, ElementsAre("ready", "freeze", "hook before", "mode", "before", "run", "hook after", "after",
                                   "logo gone"));
    EXPECT_EQ(firmware.images.started.at(0).loadOptions, (Bytes{1, 2, 3}));
    EXPECT_THAT(firmware.statusCodes, testing::Contains(fake::StatusCode{1, 0x03051001}));
    EXPECT_TRUE(Global(kBootCurrentName).empty());
    EXPECT_EQ(CurrentTpl(), efi::Tpl::Callback);
    EXPECT_EQ(CurrentPostState(), PostState::FlowRunning);
    EXPECT_EQ(BootOptionByNumber(11), Status::NotFound);
}

TEST_F(Launcher, APositionIsThatOfTheListInBootOrder) {
    const auto chosenByUser = [](efi::Handle) {
        return HandlesWith(kBootSelectionMarker).size() == 1 ? Status::Success : Status::Aborted;
    };
    EXPECT_EQ(BootEntryByPosition(0), Status::NotFound);
    PutOption(1, {.description = u"A", .devicePath = Install(u"\\a.efi", "a", chosenByUser)});
    PutOption(2, {.description = u"B", .devicePath = Install(u"\\b.efi", "b", chosenByUser)});
    PutOrder({2, 1});
    EnumerateLoadOptions();
    EXPECT_EQ(BootEntryByPosition(0), Status::Success);

    VariableFieldSet(var::kBootOrder, 0, BytesOf(BootOptions().disabledMarker));
    EXPECT_THAT(EntryNames(), ElementsAre("A (512MB) ", "[B (512MB) ]"));
    BootEntryByPosition(0);
    BootEntryByPosition(1);
    EXPECT_THAT(firmware.images.StartedNames(), ElementsAre("b", "a", "b"));
    EXPECT_EQ(BootEntryByPosition(2), Status::OutOfResources);
    EXPECT_TRUE(HandlesWith(kBootSelectionMarker).empty());
}

TEST_F(Launcher, ShortAndPartialPathsAreCompleted) {
    firmware.AddSataDrive().files.Put(u"\\app.efi", firmware.images.Application("other drive"));
    Install(u"\\app.efi", "app");
    Install(kRemovableMediaBootFile, "default");
    const DevicePath partition = DevicePath().Append(*drive.partition.path.Find(efi::kHardDriveNode));

    EXPECT_EQ(BootPath(DevicePath(partition).AppendFile(u"\\app.efi")), Status::Success);
    EXPECT_EQ(BootPath(partition), Status::Success);
    EXPECT_EQ(BootPath(drive.partition.path), Status::Success);
    EXPECT_EQ(BootPath(drive.PathOf(u"\\missing.efi")), Status::NotFound);
    EXPECT_THAT(firmware.images.StartedNames(), ElementsAre("app", "default", "default"));
    EXPECT_THAT(firmware.statusCodes, testing::Contains(fake::StatusCode{0x80000002, 0x03051002}));
}

TEST_F(Launcher, AUsbDeviceIsFoundByClassOrSerialNumber) {
    static uint16_t english = 0x409;
    static efi::UsbIoProtocol usb{
        .UsbGetDeviceDescriptor =
            [](auto*, efi::UsbDeviceDescriptor* device) {
                *device = {.deviceClass = 8, .idVendor = 0x1234, .idProduct = 0x5678};
                return Status::Success;
            },
        .UsbGetStringDescriptor =
            [](auto*, uint16_t, uint8_t, char16_t** text) {
                *text = CopyToPool(u"SN42");
                return Status::Success;
            },
        .UsbGetSupportedLanguages =
            [](auto*, uint16_t** languages, uint16_t* size) {
                *languages = &english;
                *size = sizeof english;
                return Status::Success;
            },
    };
    InstallProtocol(drive.disk.handle, usb);
    void* diskIo = nullptr;
    Boot().OpenProtocol(drive.disk.handle, &efi::DiskIoProtocol::kGuid, &diskIo, firmware.image, drive.partition.handle,
                        efi::kOpenByChildController);
    Install(kRemovableMediaBootFile, "stick");

    const auto byClass = [](uint8_t deviceClass) {
        return DevicePath().Append(efi::kUsbClassNode,
                                   BytesOf(efi::UsbClassNode{0xFFFF, 0x5678, deviceClass, 0xFF, 0xFF}));
    };
    const auto bySerial = [](std::u16string_view serial) {
        ByteWriter node;
        node.Write(efi::UsbWwidNode{0, 0x1234, 0x5678}).Append(BytesOfElements(serial));
        return DevicePath().Append(efi::kUsbWwidNode, node.View());
    };
    EXPECT_EQ(BootPath(byClass(8)), Status::Success);
    EXPECT_EQ(BootPath(byClass(3)), Status::NotFound);
    EXPECT_EQ(BootPath(bySerial(u"SN42")), Status::Success);
    EXPECT_EQ(BootPath(bySerial(u"SN4")), Status::NotFound);
    EXPECT_EQ(firmware.images.LoadedCount(), 0u);
}

TEST_F(Launcher, ARefusedImageIsExplainedAndUnloaded) {
    const DevicePath path = Install(u"\\unsigned.efi", "unsigned");
    firmware.images.loadFailure = Status::SecurityViolation;
    Status status = Status::Success;
    firmware.Start([&] { status = BootPath(path); });
    EXPECT_EQ(test::ColorsOf(console, u"Secure Boot Violation"), 0x4F);
    firmware.Press(fake::kEnter);
    EXPECT_EQ(firmware.GetState(), fake::State::Returned);
    EXPECT_TRUE(Failed(status));
    EXPECT_TRUE(firmware.images.started.empty());
    EXPECT_EQ(firmware.images.LoadedCount(), 0u);
    EXPECT_EQ(CurrentPostState(), PostState::FlowRunning);
}

TEST_F(Launcher, AShellGetsACleanScreenAndOursComesBackAfterIt) {
    ScreenWriteText(0, 0, u"Our screen", kPlainAttribute);
    ScreenFlush();
    const size_t openEvents = firmware.events.OpenCount();
    const DevicePath shell = Install(u"\\shell.efi", "shell", [this](efi::Handle image) {
        InstallProtocol(image, MakeGuid("6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"), nullptr);
        EXPECT_FALSE(console.Shows(u"Our screen"));
        EXPECT_EQ(console.mode.mode, 3);
        return Status::Aborted;
    });
    EXPECT_EQ(BootPath(shell), Status::Aborted);
    EXPECT_THAT(firmware.statusCodes, testing::Contains(fake::StatusCode{0x80000002, 0x03051003}));
    EXPECT_EQ(firmware.events.OpenCount(), openEvents);
    ScreenFlush();
    EXPECT_TRUE(console.Shows(u"Our screen"));
}

TEST_F(Launcher, AnUnhealthyDeviceIsRepairedAndTriedAgain) {
    static efi::FormBrowser2Protocol browser{};
    InstallProtocol(browser);
    board::UnhealthyDriver driver(drive.partition.handle);
    driver.Install(drive.partition.handle);
    void* interface = nullptr;
    Boot().OpenProtocol(drive.partition.handle, &efi::DiskIoProtocol::kGuid, &interface, firmware.image,
                        drive.partition.handle, efi::kOpenByDriver);

    const DevicePath path = Install(u"\\app.efi", "app");
    static const auto loadImage = firmware.boot.LoadImage;
    static const int* repairs = &driver.repairs;
    firmware.boot.LoadImage = [](auto... arguments) {
        return *repairs > 0 ? loadImage(arguments...) : Status::DeviceError;
    };
    EXPECT_EQ(BootPath(path), Status::Success);
    EXPECT_EQ(driver.repairs, 1);
}

TEST_F(Launcher, ThePlatformMayDoTheBootItself) {
    PostFlow().bootFlowRequest = BootFlow::PostOnly;
    const DevicePath path = Install(u"\\app.efi", "app");
    EXPECT_EQ(BootPath(path), Status::Unsupported);

    static PlatformBootProtocol platform{[] { return Status::NotReady; }};
    InstallProtocol(platform);
    EXPECT_EQ(BootPath(path), Status::NotReady);
    EXPECT_TRUE(firmware.images.started.empty());
    EXPECT_EQ(CurrentPostState(), PostState::Booting);
}

TEST_F(Launcher, FilesAreLookedForOnEveryVolume) {
    constexpr Guid kTool = MakeGuid("0E7F3A52-18C9-4B64-A0D7-93B5E26C41F8");
    firmware.AddUsbDrive().files.Put(u"\\tool.efi", firmware.images.Application("on the second drive"));
    firmware.volume.AddSection(kTool, efi::SectionType::Pe32, firmware.images.Application("built in"));
    EXPECT_EQ(LaunchFirstFoundFile(u"\\tool.efi"), Status::Success);
    EXPECT_EQ(LaunchFvFile(kTool), Status::Success);
    EXPECT_EQ(LaunchFvFile(Guid{}), Status::NotFound);
    EXPECT_THAT(firmware.images.StartedNames(), ElementsAre("on the second drive", "built in"));
    EXPECT_THAT(firmware.statusCodes, testing::Each(testing::Field(&fake::StatusCode::type, efi::kProgressCode)));
}

}  // namespace
}  // namespace ovani
