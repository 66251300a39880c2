/*
 * Starts and stops the setup engine on fake firmware and checks what is left installed. The
 * fixture first makes its own form browser the platform's only one, then hands the engine a
 * PostManager whose callbacks write to a shared trace, so one string shows the order of the hook,
 * the console registration and the withdrawal. A test adds setup data to the firmware volume
 * before it calls Start, because without it the entry point ends with NotFound.
 */
#include "engine/core/startup.h"

#include "engine/browser/form_browser.h"
#include "engine/core/events.h"
#include "engine/core/hooks.h"
#include "engine/forms/loader.h"
#include "engine/forms/setup_data_format.h"
#include "engine/hii/strings.h"
#include "engine/variables/cache.h"
#include "include/protocols/post_services.h"
#include "platform/base/events.h"
#include "platform/uefi/form_browser.h"
#include "strings/engine.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/ifr_writer.h"

namespace ovani {
namespace {

using efi::FormBrowser2Protocol;

// Sits at namespace scope because the hook is a plain function and the callbacks capture nothing.
std::string trace;
// Writes "hook " only when the cache is already there and the protocols are not yet, so the word
// in the trace also proves when the hook ran. At another moment it writes "? ".
void OnStartup() { trace += WorkingCache().Exists() && !LocateProtocol<PostServicesProtocol>() ? "hook " : "? "; }
constexpr HookEntry kHooks[] = {Register<OnStartup>(hook::kStartupDone)};

class Startup : public test::EngineTest {
protected:
    Startup() {
        // The platform's browser has to be the only instance, or the handle counts of 1 below
        // would prove nothing.
        SetHookTable(kHooks);
        while (LocateProtocol<FormBrowser2Protocol>()) firmware.Remove<FormBrowser2Protocol>();
        InstallProtocol(platformBrowser);
        firmware.SetImagePackageList(
            fake::PackageList(test::kTestRootGuid, {fake::StringPackage("en-US", {{1, u"English"}})}));
        firmware.volume.AddFreeformSection(fake::Firmware::kImageFile, test::kTestRootGuid, Bytes(100));
    }

    void AddSetupData(ByteSpan data) {
        firmware.volume.AddFreeformSection(fake::Firmware::kImageFile, setup_data::kSectionGuid, data);
    }
    void AddSetupData() { AddSetupData(BuildSetupData({.variables = test::FixedVariables()}).value()); }
    Status Start() { return SetupEngineEntry(firmware.image, post); }

    // The state before a start: one browser, still the platform's own, and no HII handle of the
    // engine.
    void ExpectNothingInstalled() {
        EXPECT_EQ(LocateProtocol<PostServicesProtocol>(), nullptr);
        EXPECT_EQ(LocateProtocol<BootLogoInvalidateProtocol>(), nullptr);
        EXPECT_EQ(HandlesWith<FormBrowser2Protocol>().size(), 1u);
        EXPECT_EQ(LocateProtocol<FormBrowser2Protocol>(), &platformBrowser);
        EXPECT_EQ(EngineHiiHandle(), nullptr);
    }

    FormBrowser2Protocol platformBrowser{};
    PostServicesProtocol services{};
    BootLogoInvalidateProtocol bootLogo{};
    // The comma operator appends to the trace first and then returns Success.
    PostManager post{.services = services,
                     .bootLogo = bootLogo,
                     .registerConsoleNotifies = [] { return trace += "consoles ", Status::Success; },
                     .withdraw = [] { trace += "withdraw"; }};
};

TEST_F(Startup, InstallsItsProtocolsOnOneHandleInPlaceOfThePlatformsBrowser) {
    AddSetupData();
    ASSERT_EQ(Start(), Status::Success);
    const auto handles = HandlesWith<FormBrowser2Protocol>();
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_EQ(ProtocolOn<FormBrowser2Protocol>(handles[0]), &FormBrowser());
    EXPECT_EQ(ProtocolOn<PostServicesProtocol>(handles[0]), &services);
    EXPECT_EQ(ProtocolOn<BootLogoInvalidateProtocol>(handles[0]), &bootLogo);
    EXPECT_EQ(trace, "hook consoles ");
    EXPECT_EQ(GetString(1), u"English");
    EXPECT_EQ(Tables().layout.secondLine, str::kVersionLine);
}

// The first start finds no section at all, the second finds 200 bytes that are no setup data. The
// empty trace shows that neither got as far as the hook.
TEST_F(Startup, InstallsNothingWithoutSoundSetupData) {
    EXPECT_EQ(Start(), Status::NotFound);
    ExpectNothingInstalled();
    AddSetupData(Bytes(200, 0x7F));
    EXPECT_EQ(Start(), Status::VolumeCorrupted);
    ExpectNothingInstalled();
    EXPECT_EQ(trace, "");
}

// The console registration comes after the hook, so its failure has to undo a nearly complete
// start, and the platform's browser must be back in place.
TEST_F(Startup, TakesEverythingBackAfterALateFailure) {
    AddSetupData();
    post.registerConsoleNotifies = [] { return Status::OutOfResources; };
    EXPECT_EQ(Start(), Status::OutOfResources);
    ExpectNothingInstalled();
    EXPECT_EQ(trace, "hook withdraw");
}

TEST_F(Startup, CleanupReturnsToTheBuiltInTablesAndKeepsTheProtocols) {
    AddSetupData();
    AddFormset(ifr::Formset({.guid = test::kTestSetupGuid}, {ifr::Form(1, {})}));
    ASSERT_EQ(Start(), Status::Success);
    ASSERT_EQ(ParseAllFormsets(), Status::Success);
    // The root page and the one form of the added form set.
    EXPECT_EQ(Tables().pages.size(), 2u);

    // Cleanup hands back the status it was given.
    EXPECT_EQ(SetupEngineCleanup(Status::Aborted), Status::Aborted);
    EXPECT_EQ(Tables().pages.size(), 1u);
    EXPECT_FALSE(WorkingCache().Exists());
    EXPECT_EQ(firmware.hii.NotifyCount(), 0u);
    EXPECT_EQ(LocateProtocol<PostServicesProtocol>(), &services);
}

TEST_F(Startup, AGuidEventWakesItsListenersAndLeavesNoProtocol) {
    int count = 0;
    const Event listener = Event::OnProtocol(test::kTestSetupGuid, [&count] { ++count; });
    SignalGuidEvent(test::kTestSetupGuid);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(HandlesWith(test::kTestSetupGuid).empty());
}

}  // namespace
}  // namespace ovani
