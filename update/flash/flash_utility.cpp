#include "update/flash/flash_utility.h"

#include "build_settings.h"
#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/variables/cache.h"
#include "gui/core/application.h"
#include "gui/core/updatable.h"
#include "gui/view/view.h"
#include "include/firmware_identity.h"
#include "include/variables/board_item_control.h"
#include "include/variables/setup.h"
#include "include/variables/update_request.h"
#include "platform/base/debug.h"
#include "platform/base/events.h"
#include "platform/base/format.h"
#include "platform/base/hob.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/variables.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/console_control.h"
#include "setupui/dialogs/dialog_rows.h"
#include "setupui/dialogs/message_box.h"
#include "setupui/dialogs/modal.h"
#include "setupui/files/folder_browser.h"
#include "setupui/session/features.h"
#include "setupui/session/session.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"
#include "setupui/tree/page_table.h"
#include "strings/flash_utility.h"
#include "update/flash/update_driver.h"

namespace ovani {
namespace {

using Type = GuiControlType;

enum : NodeId {
    kPath = 1,
    kRunningModel,
    kRunningVersion,
    kRunningDate,
    kDriveArea,
    kFolderArea,
    kDriveList,
    kFolderList,
    kFilePanel,
    kFileModel,
    kFileVersion,
    kFileDate,
    kHelpPanel,
    kStatus,
    kProgress,
    kExitArea,
    kLogo,
    kInternetArea,
    kInternetButton,
};

/// The image is no larger than the ROM it replaces, with room for the header.
constexpr size_t kMaxImageSize = 16 << 20;
constexpr uint64_t kResetDelay = 5000;  // milliseconds
constexpr uint64_t kComplete = 100;
constexpr std::u16string_view kCapsulePatterns[] = {u".cap", u".CAP"};
/// The update question holds at most this many characters.
constexpr size_t kQuestionLength = 100;
constexpr uint16_t kPostCodePort = 0x80;
constexpr uint8_t kHaltedAfterReset = 0x55;
/// The exit page's entry that opens the utility.
constexpr uint8_t kFlashUtilityAction = 0x27;

void OnFlashPageKey();
void OnFlashExitButton();
void OnDriveListEvent(BoardItem& list);
void OnFileListEvent(BoardItem& list);
void OpenInternetUpdate();

constexpr Style kWhite{&theme::kBodyText, {{Attribute::TextColor, theme::kBrightText}}};
constexpr Style kList{&theme::kOptionList};

constexpr PageRow kRows[] = {
    {.control = Type::Page, .box = kFullScreen, .style = {&theme::kOpaquePage}, .handler = OnFlashPageKey},
    {.control = Type::StateImage, .style = {&theme::kBackdrop}},
    {.id = kLogo, .control = Type::StateImage, .style = {&theme::kMakerLogo}},
    {.control = Type::Label, .box = {47, 70, 900}, .style = {&theme::kTitle}, .text = str::kFlashTitle},
    {.control = Type::Label, .box = {69, 110, 900}, .style = {&theme::kHeading}, .text = str::kFlashRunning},
    {.id = kRunningModel, .control = Type::Label, .box = {105, 135, 290}, .style = {&kWhite}},
    {.id = kRunningVersion, .control = Type::Label, .box = {400, 135, 400}, .style = {&kWhite}},
    {.id = kRunningDate, .control = Type::Label, .box = {818, 135, 200}, .style = {&kWhite}},
    {.id = kPath, .control = Type::Label, .box = {47, 175, 930}, .style = {&kWhite}},
    {.control = Type::Label, .box = {80, 206, 200}, .style = {&theme::kHeading}, .text = str::kFlashDrive},
    {.control = Type::Label, .box = {315, 206, 200}, .style = {&theme::kHeading}, .text = str::kFlashFolder},
    {.id = kInternetArea, .control = Type::Page, .box = {90, 230, 230, 24}},
    {.id = kInternetButton,
     .parent = kInternetArea,
     .control = Type::Button,
     .box = {0, 0, 170, 24},
     .style = {&theme::kButton},
     .text = str::kFlashInternetOffline,
     .handler = OpenInternetUpdate},
    {.control = Type::Label, .box = {113, 270, 200}, .style = {&kWhite}, .text = str::kFlashStorage},
    {.id = kDriveArea, .control = Type::Page, .box = {70, 290, 230, 180}},
    {.id = kDriveList,
     .parent = kDriveArea,
     .control = Type::OptionList,
     .box = {10, 0, 210, 180},
     .style = {&kList},
     .handler = OnDriveListEvent},
    {.id = kFolderArea, .control = Type::Page, .box = {320, 230, 660, 240}},
    {.id = kFolderList,
     .parent = kFolderArea,
     .control = Type::OptionList,
     .box = {0, 0, 660, 240},
     .style = {&kList},
     .handler = OnFileListEvent},
    {.id = kFilePanel, .control = Type::Page, .box = {42, 487, 940, 83}, .style = {&theme::kPanelArea}},
    {.parent = kFilePanel,
     .control = Type::Label,
     .box = {43, 13, 400},
     .style = {&theme::kHeading},
     .text = str::kFlashFile},
    {.id = kFileModel, .parent = kFilePanel, .control = Type::Label, .box = {63, 38, 290}, .style = {&kWhite}},
    {.id = kFileVersion, .parent = kFilePanel, .control = Type::Label, .box = {358, 38, 360}, .style = {&kWhite}},
    {.id = kFileDate, .parent = kFilePanel, .control = Type::Label, .box = {728, 38, 200}, .style = {&kWhite}},
    {.id = kHelpPanel, .control = Type::Page, .box = {40, 585, 940, 105}, .style = {&theme::kPanelArea}},
    {.parent = kHelpPanel,
     .control = Type::Label,
     .box = {35, 9, 400},
     .style = {&theme::kHeading},
     .text = str::kFlashHelp},
    {.parent = kHelpPanel, .control = Type::Label, .box = {35, 34, 900}, .style = {&kWhite}, .text = str::kFlashKeys},
    {.id = kStatus, .control = Type::Label, .box = {100, 610, 800}, .style = {&kWhite}},
    {.id = kProgress,
     .control = Type::ProgressBar,
     .box = {100, 640, 770, 20},
     .style = {nullptr, {{Attribute::LineColor, theme::kAccent}, {Attribute::FillColor, theme::kRule}}}},
    {.id = kExitArea, .control = Type::Page, .box = {885, 714, 120, 35}},
    {.parent = kExitArea,
     .control = Type::Button,
     .box = {0, 0, 120, 35},
     .style = {&theme::kButton},
     .text = str::kFlashExit,
     .handler = OnFlashExitButton},
};

struct Utility {
    WeakNode page;
    std::optional<PagePlace> before;
    FolderBrowser browser{kCapsulePatterns};
    bool volumesPresent = false;
    bool internetOffered = false;
    enum class Source { None, Storage, Internet } source = Source::None;
    bool flashing = false;
    /// The bytes that were verified, checked and then written: never read again from the drive.
    Bytes image;
};
Utility utility;

ItemNode& Node(NodeId id) { return *FindNodeById(*utility.page, id); }
BoardItem& Row(NodeId id) { return BoardItemOf(*utility.page, id); }

void Refresh() {
    SyncNodeWidgets(*utility.page);
    ProcessUpdateList();
}

// Progress and the busy look.

void SetProgressBarVisible(bool visible) {
    CView* bar = Node(kProgress).View();
    if (!bar) return;
    bar->SetVisible(visible);
    if (visible) bar->BringToFront();
}

void ShowProgress(uint64_t percent) {
    Row(kProgress).SetValue(std::min(percent, kComplete));
    Refresh();
    GetGuiApplication().RunDrawingPass();
}

uint32_t progressTotal = 0;

void BeginFlashStatus(uint32_t total) {
    progressTotal = total;
    Row(kStatus).SetText(str::kFlashProcessing);
    if (CView* help = Node(kHelpPanel).View()) help->SetVisible(false);
    SetProgressBarVisible(true);
    ShowProgress(0);
}

void UpdateFlashProgress(uint32_t done) {
    if (progressTotal == 0) return;
    ShowProgress(uint64_t{done} * kComplete / progressTotal);
}

void EndFlashStatus() {
    Row(kStatus).SetValue(u"");
    if (CView* help = Node(kHelpPanel).View()) help->SetVisible(true);
    SetProgressBarVisible(false);
    Refresh();
}

// Keys and clicks act on nothing while the ROM is written; a failure gives the keyboard back.

efi::ConsoleControlProtocol* ConsoleControl() { return LocateProtocol<efi::ConsoleControlProtocol>(); }

bool IsInputLocked(efi::ConsoleControlProtocol& console) {
    bool locked = false;
    return Succeeded(console.GetMode(&console, nullptr, nullptr, &locked)) && locked;
}

/// The same pass phrase locks and unlocks, so each is given only when it changes something.
void LockInput() {
    auto* console = ConsoleControl();
    if (console && !IsInputLocked(*console)) console->LockStdIn(console, settings::kFlashInputLockPhrase);
    System().conIn->Reset(System().conIn, false);
}

void UnlockInput() {
    auto* console = ConsoleControl();
    if (console && IsInputLocked(*console)) console->LockStdIn(console, settings::kFlashInputLockPhrase);
}

// The two panels.

std::u16string Text(efi::StringId format, auto... arguments) { return Format(GetString(format), arguments...); }

void ShowCurrentBiosInfo() {
    const FlashUpdateProtocol* driver = LocateFlashUpdate();
    if (!driver || !driver->info || !driver->info->model) return;
    const FirmwareIdentity running = RunningFirmware();
    Row(kRunningModel).SetValue(Text(str::kFlashModel, driver->info->model));
    Row(kRunningVersion)
        .SetValue(
            Text(str::kFlashVersion, running.Version().substr(0, 2).c_str(), running.Version().substr(2).c_str()));
    Row(kRunningDate).SetValue(Text(str::kFlashDate, running.Date().c_str()));
    DebugPrint("flash: running %a %a\n", driver->info->model, running.Version().c_str());
}

struct ImageInfo {
    const char* model;
    const char* major;
    const char* minor;
    const char* date;
};

ImageInfo InfoOf(const FlashUpdateProtocol& driver) {
    const FlashUpdateInfo& info = *driver.info;
    const auto text = [](const char* value) { return value ? value : ""; };
    return {text(info.model), text(info.versionMajor), text(info.versionMinor), text(info.date)};
}

void ShowNewBiosInfo(const ImageInfo& image) {
    Row(kFileModel).SetValue(Text(str::kFlashModel, image.model));
    Row(kFileVersion).SetValue(Text(str::kFlashVersion, image.major, image.minor));
    Row(kFileDate).SetValue(Text(str::kFlashDate, image.date));
    Refresh();
}

void ShowFolderPath() { Row(kPath).SetValue(Text(str::kFlashPath, utility.browser.Folder())); }

// Browsing.

void ListFlashFolder(std::u16string folder) {
    if (!utility.browser.Open(std::move(folder))) return;
    Row(kFolderList).SetOptions(OneOfOptions{utility.browser.Rows()});
    Row(kFolderList).SetValue(0);
    ShowFolderPath();
    Node(kFolderList).Raise(UpdateLevel::Rebuild);
    ShowPage(utility.page.Get(), &Node(kFolderList));
    SetProgressBarVisible(false);
}

void FillDriveList() {
    std::vector<std::u16string> names;
    for (const Volume& volume : Volumes().all) names.push_back(volume.sizedName);
    Row(kDriveList).SetOptions(OneOfOptions{std::move(names)});
    Row(kDriveList).SetValue(0);
}

uint8_t Ask(efi::StringId title, std::u16string_view text) {
    const std::u16string heading = GetString(title);
    DebugPrint("flash: ask %s: %s\n", heading, text);
    return ShowGuiMessageBox(heading, text, BoxType::YesNo);
}

void Tell(std::u16string_view title, std::u16string_view text) {
    DebugPrint("flash: box %s: %s\n", title, text);
    ShowGuiMessageBox(title, text, BoxType::Ok);
}

void Tell(efi::StringId title, std::u16string_view text) { Tell(GetString(title), text); }

/// The notice is due when the stored settings turn the TPM on and the edited ones do not report it missing. Settings
/// that cannot be read call for no notice.
bool NeedsBitlockerNotice() {
    const auto stored = ReadVariableAs<SetupVariable>(SetupVariable::kName, SetupVariable::kGuid);
    if (!stored || stored->tpm.supportOn != 1) return false;
    SetupVariable working = *stored;
    if (const auto index = Tables().FindVariable(SetupVariable::kName, SetupVariable::kGuid)) {
        const ByteSpan cached = WorkingCache().View(*index);
        if (cached.size() < sizeof(working)) return false;
        CopyBytes(MutableBytesOf(working), cached);
    }
    return working.tpm.missing == 0;
}

void ResetSystemCold() { Runtime().ResetSystem(efi::ResetType::Cold, Status::Success, 0, nullptr); }

/// Even when nobody answers the box, the timer resets.
[[noreturn]] void ResetAfterUpdate() {
    static Event timer;
    timer = Event::Notifying([] { ResetSystemCold(); }, efi::Tpl::Notify);
    (void)timer.StartOnce(kResetDelay);
    Tell(u"", GetString(str::kFlashSucceeded));
    DebugPrint("flash: resetting into the new firmware\n");
    ResetSystemCold();
    for (;;) GetHardware().WritePort8(kPostCodePort, kHaltedAfterReset);
}

/// Verifies, starts the image's driver and lets it check the image. The boxes say what failed: on the road of the boot
/// mode (`quiet`) only that the update failed, under an empty title.
std::optional<ImageInfo> AcceptImage(ByteSpan image, bool quiet) {
    const std::u16string failedTitle = quiet ? std::u16string() : GetString(str::kFlashBoxTitle);
    if (Failed(StartUpdateDriverFromImage(image))) {
        Tell(failedTitle, quiet ? GetString(str::kFlashUpdateFailed) : GetString(str::kFlashNotUefi));
        return std::nullopt;
    }
    FlashUpdateProtocol* driver = LocateFlashUpdate();
    if (!driver || !driver->info || Failed(CheckBiosImage(image, *driver))) {
        Tell(failedTitle, quiet ? GetString(str::kFlashUpdateFailed) : GetString(str::kFlashNotProper));
        return std::nullopt;
    }
    return InfoOf(*driver);
}

/// Writes and resets; returns after a failure, which it has shown: the driver's error under "BIOS update failed!", or
/// on the road of the boot mode (`quiet`) only that the update failed, under an empty title.
void WriteImage(ByteSpan image, bool quiet) {
    std::u16string error;
    utility.flashing = true;
    LockInput();
    const Status status = FlashBiosImage(image, {BeginFlashStatus, UpdateFlashProgress}, error);
    utility.flashing = false;
    if (Succeeded(status)) {
        LockInput();
        ResetAfterUpdate();
    }
    UnlockInput();
    EndFlashStatus();
    if (quiet) {
        Tell(u"", GetString(str::kFlashUpdateFailed));
    } else {
        Tell(str::kFlashFailed, error);
    }
    ShowPage(utility.page.Get(), FindNodeById(*utility.page, kFolderList));
}

/// The road of a file and of a download: the user confirms what the driver reports before anything is written. The
/// question may open with a line of the caller's, and `accepted` sees the image once it has passed.
void FlashConfirmed(Bytes image, std::u16string_view chosenFolder, std::u16string_view firstLine = {},
                    const std::function<void(ByteSpan)>& accepted = {}) {
    utility.image = std::move(image);
    const auto info = AcceptImage(utility.image, false);
    if (!info) return;
    if (accepted) accepted(utility.image);
    ShowNewBiosInfo(*info);
    std::u16string question(firstLine);
    if (!question.empty()) question += u'\n';
    question += Text(str::kFlashImageInfo, info->model, info->major, info->minor, info->date);
    question.resize(std::min(question.size(), kQuestionLength));
    if (Ask(str::kFlashReallyUpdate, question) != kFirstButton) return;
    ShowPage(utility.page.Get());
    Row(kPath).SetValue(Text(str::kFlashChosenPath, chosenFolder, info->model, info->major, info->minor));
    Refresh();
    GetGuiApplication().RunDrawingPass();
    WriteImage(utility.image, false);
}

void FlashChosenFile(const FileDetails& entry) {
    if (NeedsBitlockerNotice() && Ask(str::kFlashNoticeTitle, GetString(str::kFlashBitlockerNotice)) != kFirstButton)
        return;
    if (Ask(str::kFlashBoxTitle, GetString(str::kFlashReadQuestion)) != kFirstButton) return;
    const std::u16string folder = utility.browser.Folder();
    File file = OpenVolumeFile(Volumes(), folder + entry.name, FileAccess::Read);
    if (!file) return;
    Bytes image = ReadWholeFile(file, kMaxImageSize);
    file.Close();
    if (image.empty()) {
        Tell(str::kFlashBoxTitle, GetString(str::kFlashReadFailed));
        return;
    }
    DebugPrint("flash: read %s%s, %d bytes\n", folder, entry.name, image.size());
    FlashConfirmed(std::move(image), folder);
}

// Leaving.

void ExitFlashUtility() {
    if (Ask(str::kFlashBoxTitle, GetString(str::kFlashLeave)) != kFirstButton) {
        ShowPage(utility.page.Get());
        return;
    }
    if (InternetUpdate().close) InternetUpdate().close();
    if (GetBootMode() == efi::BootMode::Recovery) {
        Runtime().ResetSystem(efi::ResetType::Cold, Status::Success, 0, nullptr);
        return;
    }
    // The page of setup behind the utility becomes the current one again, for the dialogs opened from it later.
    // Opened by the boot mode before setup was entered, or with that page gone, the utility has none to go back to.
    if (!utility.before || !ReturnToPlace(*utility.before)) EnterGraphicalSetup();
}

void OnFlashPageKey() {
    if (!utility.flashing) ExitFlashUtility();
}

void OnFlashExitButton() {
    if (!utility.flashing) ExitFlashUtility();
}

void OnDriveListEvent(BoardItem& list) {
    if (utility.flashing) return;
    const uint64_t index = list.Value().Number();
    if (index >= Volumes().all.size()) return;
    ListFlashFolder(Volumes().all[index].name);
}

void OnFileListEvent(BoardItem& list) {
    if (utility.flashing) return;
    const auto entry = utility.browser.EntryAt(list.Value().Number());
    if (!entry) return;
    if (entry->IsDirectory()) {
        if (!utility.browser.Enter(*entry)) return;
        ListFlashFolder(utility.browser.Folder());
        return;
    }
    FlashChosenFile(*entry);
}

// The choice between a drive and the internet. Each source button acts on its second press, or on Next.

void OpenInternetUpdate() {
    if (!utility.flashing && InternetUpdate().open) InternetUpdate().open();
}

void ChooseStorage() {
    utility.source = Utility::Source::None;
    ClosePopup();
    ShowPage(utility.page.Get(), utility.volumesPresent ? &Node(kDriveList) : nullptr);
}

void ChooseInternet() {
    if (InternetUpdate().ensureNetworkStackEnabled && !InternetUpdate().ensureNetworkStackEnabled()) return;
    utility.source = Utility::Source::None;
    ClosePopup();
    OpenInternetUpdate();
}

void OnUpdateSourceStorage() {
    if (utility.source == Utility::Source::Storage) return ChooseStorage();
    utility.source = Utility::Source::Storage;
}

void OnUpdateSourceInternet() {
    if (utility.source == Utility::Source::Internet) return ChooseInternet();
    utility.source = Utility::Source::Internet;
}

void OnUpdateSourceOk() {
    if (utility.source == Utility::Source::Storage) ChooseStorage();
    if (utility.source == Utility::Source::Internet) ChooseInternet();
}

enum : NodeId { kViaStorage = 1 };

constexpr PageRow kSourceRows[] = {
    DialogRoot(ChooseStorage),
    kDialogShade,
    DialogBand(340),
    DialogEdge(),
    DialogTitle(276, str::kFlashSourceTitle),
    {.control = Type::Label, .box = {276, 273, 472}, .style = {&theme::kBodyText}, .text = str::kFlashSourceQuestion},
    {.id = kViaStorage,
     .control = Type::Button,
     .box = {316, 357, 170, 84},
     .style = {&theme::kButton},
     .text = str::kFlashViaStorage,
     .handler = OnUpdateSourceStorage},
    {.control = Type::StateImage, .box = {510, 352, 4, 115}, .style = {&theme::kDivider}},
    {.control = Type::Button,
     .box = {576, 357, 170, 84},
     .style = {&theme::kButton},
     .text = str::kFlashViaInternet,
     .handler = OnUpdateSourceInternet},
    DialogButton(616, 529, str::kFlashNext, OnUpdateSourceOk),
};

void ShowUpdateSourceDialog() {
    utility.source = Utility::Source::None;
    ItemNode& dialog = BuildPage(kSourceRows);
    ShowPopup(dialog, FindNodeById(dialog, kViaStorage));
}

// Opening.

void BuildFlashUtilityPage() {
    std::vector<NodeId> omitted;
    if (!utility.internetOffered) omitted.push_back(kInternetArea);
    if (IsMakerLogoHidden()) omitted.push_back(kLogo);
    if (!utility.volumesPresent) omitted.insert(omitted.end(), {kDriveList, kFolderList});
    // The page of an earlier opening is behind setup's page by now, and nothing returns to it.
    FreeItemTree(utility.page);
    utility.page = BuildPage(kRows, omitted);
}

/// The flash-update boot mode: the platform's capsule is flashed without a question.
void RunCapsuleFlashUpdate() {
    if (GetBootMode() != efi::BootMode::FlashUpdate) return;
    const auto capsule = FindFlashCapsule();
    DebugPrint("flash: capsule of the boot mode: %d bytes\n", capsule ? capsule->size() : 0);
    if (!capsule) {
        Tell(u"", GetString(str::kFlashUpdateFailed));
        return;
    }
    utility.image = ToBytes(*capsule);
    const auto info = AcceptImage(utility.image, true);
    if (!info) return;
    ShowNewBiosInfo(*info);
    WriteImage(utility.image, true);
}

/// The request is answered; one stored with other attributes gives way.
void ClearUpdateRequest() {
    if (!ReadVariableAs<uint8_t>(UpdateRequest::kName, UpdateRequest::kGuid)) return;
    const Status status =
        WriteVariable(UpdateRequest::kName, UpdateRequest::kGuid, UpdateRequest::kAttributes, BytesOf(uint8_t{0}));
    if (Failed(status)) (void)DeleteVariable(UpdateRequest::kName, UpdateRequest::kGuid);
}

}  // namespace

void OpenFlashUtility() {
    const auto items = ReadVariableAs<BoardItemControl>(BoardItemControl::kName, BoardItemControl::kGuid);
    utility.internetOffered = items && items->internetUpdate == 1 && InternetUpdate().open;
    utility.volumesPresent = Succeeded(LoadVolumeList());
    if (!utility.volumesPresent) FreeVolumeList();
    utility.before.reset();
    // The empty page that the boot mode opens the utility over has no way out, so it is not kept.
    if (ShownPage() && CurrentPage && !IsBlankPage(CurrentPage)) utility.before = CurrentPlace();
    utility.browser = FolderBrowser(kCapsulePatterns);
    BuildFlashUtilityPage();
    ShowCurrentBiosInfo();
    if (utility.volumesPresent) {
        FillDriveList();
        ListFlashFolder(Volumes().all.front().name);
    }
    SwitchToPage(*utility.page, utility.volumesPresent ? &Node(kDriveList) : nullptr);
    SetProgressBarVisible(false);
    DebugPrint("flash: utility open, %d volumes\n", Volumes().all.size());
    RunCapsuleFlashUpdate();
    const efi::BootMode mode = GetBootMode();
    if (utility.internetOffered && mode != efi::BootMode::FlashUpdate && mode != efi::BootMode::Recovery)
        ShowUpdateSourceDialog();
    ClearUpdateRequest();
}

InternetUpdateEntry& InternetUpdate() {
    static InternetUpdateEntry entry;
    return entry;
}

void ShowInternetState(bool online) {
    if (!utility.page || !utility.internetOffered) return;
    Row(kInternetButton).SetText(online ? str::kFlashInternetOnline : str::kFlashInternetOffline);
    Refresh();
}

void FlashDownloadedImage(Bytes image, std::u16string_view firstLine, const std::function<void(ByteSpan)>& accepted) {
    if (!utility.page) return;
    FlashConfirmed(std::move(image), utility.browser.Folder(), firstLine, accepted);
}

void BindFlashUtility(SetupFeatures& features) {
    features.openFlashUtility = OpenFlashUtility;
    features.exitActions.push_back({kFlashUtilityAction, OpenFlashUtility});
}

}  // namespace ovani
