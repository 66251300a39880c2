// The boot pages of a setup: option lists, deleting, and special controls.
#include <gmock/gmock.h>

#include "board/simulated/legacy_bios.h"
#include "engine/forms/loader.h"
#include "engine/forms/options.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/variables/save.h"
#include "platform/base/format.h"
#include "post/boot/load_options.h"
#include "post/controls/choices.h"
#include "post/controls/delete_option.h"
#include "post/controls/marked_control_actions.h"
#include "post/flow/flow_state.h"
#include "tests/engine/ifr_writer.h"
#include "tests/engine/text_screen.h"
#include "tests/post/boot_fixture.h"

namespace ovani {
namespace {

using test::Order;
using testing::ElementsAre;

constexpr Guid kSpecialGuid = MakeGuid("6C41D7E2-0B95-4A73-8E1F-D25A39B7C604");
constexpr uint16_t kMarker = 1, kList = 2, kButton = 3;
constexpr uint16_t kSpecialId = 1;

class BootControls : public test::BootTest {
protected:
    void SetUp() override {
        const ifr::Opcodes form = {
            ifr::Numeric({.id = kMarker, .store = 1}, 2),
            ifr::OneOf({.id = kList}, {ifr::Option(0, 0, 0, 2)}, 2),
            ifr::SuppressIf({ifr::EqIdVal(kMarker, kSpecialId), ifr::Action({.id = kButton})}),
        };
        handle = AddFormset(ifr::Formset({.guid = kSpecialGuid},
                                         {ifr::VarstoreEfi(1, kSpecialGuid, "Special", 2, 2), ifr::Form(1, form)}));
        ASSERT_EQ(ParseAllFormsets(), Status::Success);
        ASSERT_EQ(VariableCacheReload(), Status::Success);
        PutOption(1, u"One");
        PutOption(2, u"Two");
        PutOption(3, u"Three", 0);
    }

    ControlRecord List() {
        ControlRecord copy = QuestionOf(handle, kList);
        copy.valueOffset = 2;
        return copy;
    }

    static std::vector<std::string> Choices(const ControlRecord& control) {
        std::vector<std::string> choices;
        const QuestionOptions list = IfrOptionList(control);
        for (const QuestionOption& option : list.options) {
            choices.push_back(Format("%s=%x", GetString(list.handle, option.text), option.value));
        }
        return choices;
    }

    void Delete(uint16_t number) {
        firmware.Start([number] { EXPECT_EQ(DeleteBootOptionAction(number), Status::Success); });
        EXPECT_TRUE(console.Shows(u"Boot Option Deleted Successfully"));
        firmware.Press(fake::kEnter);
    }

    void Activate(SpecialControlEntry entry) {
        entry.guid = kSpecialGuid;
        entry.hasKind = entry.kind != SpecialKind::None;
        Tables().specialControls = {entry};
        firmware.Start([this] { handled = RunSpecialControlAction(QuestionOf(handle, kButton)); });
    }

    efi::HiiHandle handle = nullptr;
    bool handled = false;
};

TEST_F(BootControls, TheBootListOffersTheVisibleOptionsAndReusesItsStrings) {
    FilterHiddenOptions() = true;
    PutOption(4, u"Hidden", kLoadOptionHidden);
    EnumerateLoadOptions();
    ControlRecord first = List();
    BuildBootOptionChoices(first, 1);
    EXPECT_THAT(Choices(first), ElementsAre("One=1", "Two=2", "Three=3", "Disabled=ffff"));
    EXPECT_EQ(first.opcode.Next().Next().As<efi::IfrOneOfOption>().flags, 0x11);

    const StringId lastString = firmware.hii.LastStringId(handle);
    FindBootOption(2)->description = u"Renamed";
    ControlRecord second = List();
    BuildBootOptionChoices(second, 0);
    EXPECT_EQ(Choices(first)[1], "Renamed=2");
    EXPECT_EQ(firmware.hii.LastStringId(handle), lastString);
}

TEST_F(BootControls, TheLanguageListOffersEachByItsOwnName) {
    BuildLanguageList();
    ControlRecord control = List();
    BuildLanguageChoices(control);
    EXPECT_THAT(Choices(control), ElementsAre("English=0"));
}

TEST_F(BootControls, ALegacyListAddressesTheChosenGroup) {
    board::SimulatedLegacyBios bios;
    InstallProtocol<efi::LegacyBiosProtocol>(bios);
    for (const uint16_t type : {efi::kBbsHardDisk, efi::kBbsCdRom, efi::kBbsCdRom}) bios.AddDevice(type, nullptr);
    bios.PublishOptions();
    EnumerateLoadOptions();
    EXPECT_EQ(DeleteBootOptionAction(0), Status::Unsupported);

    Activate({.kind = SpecialKind::LegacyGroup});
    EXPECT_FALSE(handled);
    EXPECT_EQ(VariableCacheCopy(var::kBootOverride), (Bytes{2, 0}));
    ControlRecord control = List();
    BuildLegacyDeviceChoices(control, 0);
    EXPECT_THAT(Choices(control), ElementsAre("CD/DVD ROM Unknown=1", "CD/DVD ROM Unknown=2", "Disabled=ffff"));
    EXPECT_EQ(control.valueOffset, 8 + 6 + 2);
}

TEST_F(BootControls, ADeletionTakesEffectWithTheSaveAndNotBefore) {
    EnumerateLoadOptions();
    Delete(1);
    EXPECT_THAT(EntryNames(), ElementsAre("Two", "[Three]"));
    DiscardChanges();
    EXPECT_THAT(EntryNames(), ElementsAre("One", "Two", "[Three]"));

    Delete(3);
    Delete(1);
    EXPECT_EQ(VariableCacheCopy(var::kBootOrder), (Bytes{2, 0}));
    EXPECT_EQ(VariableCacheCopy(var::kBootOptionCount), (Bytes{1, 0}));
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    EXPECT_EQ(StoredOrder(), Order{2});

    Delete(2);
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    EnumerateLoadOptions();
    EXPECT_TRUE(EntryNames().empty());
    EXPECT_TRUE(StoredOrder().empty());
}

TEST_F(BootControls, BootNowWaitsForAPendingResetAndObeysThePostFlow) {
    fake::Drive& drive = firmware.AddUsbDrive();
    drive.files.Put(u"\\two.efi", firmware.images.Application("two"));
    PutOption(2, {.devicePath = drive.PathOf(u"\\two.efi")});
    EnumerateLoadOptions();

    Changes().resetRequired = true;
    Activate({.kind = SpecialKind::BootNow});
    EXPECT_TRUE(console.Shows(u"Save configuration and reset?"));
    firmware.Press(fake::kEsc);
    Changes().resetRequired = false;
    PostFlow().stayInSetup = true;
    Activate({.kind = SpecialKind::BootNow});
    EXPECT_TRUE(firmware.images.started.empty());

    PostFlow().stayInSetup = false;
    Activate({.kind = SpecialKind::BootNow});
    EXPECT_THAT(firmware.images.StartedNames(), ElementsAre("two"));
    EXPECT_TRUE(handled);
}

TEST_F(BootControls, ALaunchTriesEachPathEverywhereAndExplainsAFailure) {
    const SpecialControlEntry shell{.paths = u"\\first.efi|\\second.efi", .launchesPath = true};
    test::DrawBackdrop();
    const std::string setupScreen = test::ConsoleContents(console);
    Activate(shell);
    EXPECT_TRUE(console.Shows(u"WARNING"));
    firmware.Press(fake::kEnter);
    EXPECT_FALSE(handled);
    EXPECT_EQ(test::ConsoleContents(console), setupScreen);

    firmware.AddUsbDrive().files.Put(u"\\second.efi", firmware.images.Application("second"));
    firmware.AddUsbDrive().files.Put(u"\\first.efi", firmware.images.Application("first"));
    Activate(shell);
    EXPECT_THAT(firmware.images.StartedNames(), ElementsAre("first"));
    EXPECT_TRUE(handled);
}

}  // namespace
}  // namespace ovani
