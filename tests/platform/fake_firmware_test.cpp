// The rules of the fake on which other tests lean without looking.
#include <gmock/gmock.h>

#include "platform/base/events.h"
#include "platform/base/services.h"
#include "tests/fake/firmware.h"

namespace ovani {
namespace {

using testing::ElementsAre;

char16_t WaitForCharacter() {
    size_t index = 0;
    efi::InputKey key{};
    Boot().WaitForEvent(1, &System().conIn->waitForKey, &index);
    System().conIn->ReadKeyStroke(System().conIn, &key);
    return key.unicodeChar;
}

TEST(FakeFirmware, TakesTurnsWithAProgramUntilItResets) {
    fake::Firmware& firmware = fake::PowerOn();
    firmware.Start([] {
        std::u16string line;
        for (char16_t next; (next = WaitForCharacter()) != u'\r';) {
            line = next;
            System().conOut->OutputString(System().conOut, line.c_str());
        }
        const RaisedTpl abandoned(efi::Tpl::Notify);
        Runtime().ResetSystem(efi::ResetType::Warm, Status::Success, 0, nullptr);
    });
    firmware.Type(u"hi");
    EXPECT_EQ(firmware.console.Row(0), u"hi");
    EXPECT_EQ(firmware.GetState(), fake::State::Running);
    EXPECT_FALSE(firmware.RunUntil([] { return false; }, 500));

    firmware.Press(fake::kEnter);
    EXPECT_EQ(firmware.GetState(), fake::State::Reset);
    EXPECT_EQ(firmware.resetType, efi::ResetType::Warm);
    EXPECT_EQ(CurrentTpl(), efi::Tpl::Application);
}

TEST(FakeFirmwareDeathTest, EndsATestThatWouldHang) {
    fake::Firmware& firmware = fake::PowerOn();
    EXPECT_DEATH(WaitForCharacter(), "waits for ever");
    EXPECT_DEATH(firmware.Run(WaitForCharacter), "does not end");
}

TEST(FakeFirmware, ReportsAnUpdateOfFormsAsRemovalThenAddition) {
    fake::Firmware& firmware = fake::PowerOn();
    static std::vector<efi::HiiNotifyType> notices;
    auto& database = firmware.hii.database;
    for (const auto type : {efi::HiiNotifyType::New, efi::HiiNotifyType::Remove, efi::HiiNotifyType::Add}) {
        const auto note = [](efi::HiiPackageType, const Guid*, const efi::HiiPackageHeader*, efi::HiiHandle,
                             efi::HiiNotifyType notice) {
            notices.push_back(notice);
            return Status::Success;
        };
        efi::Handle registration = nullptr;
        database.RegisterPackageNotify(&database, efi::HiiPackageType::Forms, nullptr, note, type, &registration);
    }
    const Bytes forms = fake::Package(efi::HiiPackageType::Forms, {});
    const auto handle = firmware.hii.Add(fake::PackageList({}, {forms, fake::StringPackage("en-US", {{7, u"kept"}})}));
    firmware.hii.Update(handle, {forms});

    EXPECT_THAT(notices, ElementsAre(efi::HiiNotifyType::New, efi::HiiNotifyType::Remove, efi::HiiNotifyType::Add));
    EXPECT_EQ(firmware.hii.String(handle, 7), u"kept");
}

TEST(FakeFirmware, BootsAFileFromADrive) {
    fake::Firmware& firmware = fake::PowerOn();
    firmware.AddSataDrive();
    fake::Drive& stick = firmware.AddUsbDrive();
    stick.files.Put(u"EFI\\BOOT\\BOOTX64.EFI", firmware.images.OperatingSystem("live"));
    const auto boot = [&](std::u16string_view file) {
        efi::Handle image = nullptr;
        if (Succeeded(Boot().LoadImage(true, ImageHandle(), stick.PathOf(file).Get(), nullptr, 0, &image)))
            Boot().StartImage(image, nullptr, nullptr);
    };

    EXPECT_EQ(firmware.Run([&] { boot(u"\\missing.efi"); }), fake::State::Returned);
    EXPECT_EQ(firmware.Run([&] { boot(u"\\efi\\boot\\bootx64.efi"); }), fake::State::Booted);
    EXPECT_THAT(firmware.images.StartedNames(), ElementsAre("live"));
    EXPECT_EQ(stick.files.OpenFiles(), 0U);
}

}  // namespace
}  // namespace ovani
