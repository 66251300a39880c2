#include "setupui/profiles/user_profile.h"

#include "engine/forms/refresh_events.h"
#include "engine/hii/strings.h"
#include "gui/core/application.h"
#include "include/firmware_identity.h"
#include "platform/base/debug.h"
#include "platform/base/format.h"
#include "platform/base/pool.h"
#include "platform/base/scope.h"
#include "platform/base/services.h"
#include "platform/uefi/simple_text_input.h"
#include "setupui/dialogs/edit_dialog.h"
#include "setupui/dialogs/message_box.h"
#include "setupui/dialogs/modal.h"
#include "setupui/exit/change_list.h"
#include "setupui/files/folder_browser.h"
#include "setupui/profiles/profile_check.h"
#include "setupui/session/features.h"
#include "setupui/session/session.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"
#include "setupui/tree/page_table.h"
#include "strings/user_profile.h"

namespace ovani {
namespace {

using Type = GuiControlType;

enum : NodeId {
    kLogo = 1,
    kModel,
    kVersion,
    kDate,
    kPath,
    kDriveArea,
    kFolderArea,
    kDriveList,
    kFolderList,
    kHelpPanel,
    kExitArea,
};

enum class Operation : uint64_t { Load = 0, Save = 1 };

constexpr std::u16string_view kProfilePatterns[] = {u".cmo", u".CMO"};
/// What the current folder may hold, the volume's name included.
constexpr size_t kMaxFolderLength = 350;
constexpr uint16_t kMaxNameLength = 20;
/// A profile holds the settings of a few variables; nothing larger is one.
constexpr size_t kMaxProfileSize = 1 << 20;
constexpr uint32_t kEitherControl = efi::kLeftControlPressed | efi::kRightControlPressed;

void OnProfileDriveEvent(BoardItem& list);
void OnProfileFileEvent(BoardItem& list);
void OnProfileExitButton();
void ExitUserProfile();

/// The page root, which takes F2 and Ctrl+F2 before the hot keys of the setup see them.
class ProfilePageItem : public BoardItem {
public:
    using BoardItem::BoardItem;
    void OnKey(ControlNotification& key) override;
};

constexpr Style kWhite{&theme::kBodyText, {{Attribute::TextColor, theme::kBrightText}}};
constexpr Style kList{&theme::kOptionList};

constexpr PageRow kRows[] = {
    {.control = Type::Page,
     .box = kFullScreen,
     .style = {&theme::kOpaquePage},
     .handler = ExitUserProfile,
     .item = MakeItem<ProfilePageItem>},
    {.control = Type::StateImage, .style = {&theme::kBackdrop}},
    {.id = kLogo, .control = Type::StateImage, .style = {&theme::kMakerLogo}},
    {.control = Type::Label, .box = {47, 70, 930}, .style = {&theme::kTitle}, .text = str::kProfileTitle},
    {.control = Type::Label, .box = {69, 110, 900}, .style = {&theme::kHeading}, .text = str::kProfileRunning},
    {.id = kModel, .control = Type::Label, .box = {105, 135, 255}, .style = {&kWhite}},
    {.id = kVersion, .control = Type::Label, .box = {365, 135, 400}, .style = {&kWhite}},
    {.id = kDate, .control = Type::Label, .box = {818, 135, 200}, .style = {&kWhite}},
    {.id = kPath, .control = Type::Label, .box = {47, 175, 930}, .style = {&kWhite}},
    {.control = Type::Label, .box = {80, 206, 200}, .style = {&theme::kHeading}, .text = str::kProfileDrive},
    {.control = Type::Label, .box = {315, 206, 200}, .style = {&theme::kHeading}, .text = str::kProfileFolder},
    {.id = kDriveArea, .control = Type::Page, .box = {70, 230, 230, 300}},
    {.id = kDriveList,
     .parent = kDriveArea,
     .control = Type::OptionList,
     .box = {10, 0, 210, 300},
     .style = {&kList},
     .handler = OnProfileDriveEvent},
    {.id = kFolderArea, .control = Type::Page, .box = {320, 230, 660, 300}},
    {.id = kFolderList,
     .parent = kFolderArea,
     .control = Type::OptionList,
     .box = {0, 0, 660, 300},
     .style = {&kList},
     .handler = OnProfileFileEvent},
    {.id = kHelpPanel, .control = Type::Page, .box = {40, 585, 940, 105}, .style = {&theme::kPanelArea}},
    {.parent = kHelpPanel,
     .control = Type::Label,
     .box = {35, 9, 400},
     .style = {&theme::kHeading},
     .text = str::kProfileHelp},
    {.parent = kHelpPanel, .control = Type::Label, .box = {35, 34, 900}, .style = {&kWhite}, .text = str::kProfileKeys},
    {.id = kExitArea, .control = Type::Page, .box = {860, 30, 120, 35}},
    {.parent = kExitArea,
     .control = Type::Button,
     .box = {0, 0, 120, 35},
     .style = {&theme::kButton},
     .text = str::kProfileExit,
     .handler = OnProfileExitButton},
};

struct ProfilePage {
    WeakNode page;
    ProfileService service = nullptr;
    /// Keeps the listing that the folder list shows, so that a chosen row is the file that the user saw.
    FolderBrowser browser{kProfilePatterns};
    std::vector<Volume> usb;
};
ProfilePage profile;

ItemNode& Node(NodeId id) { return *FindNodeById(*profile.page, id); }
BoardItem& Row(NodeId id) { return BoardItemOf(*profile.page, id); }

void Tell(efi::StringId title, std::u16string_view text) {
    DebugPrint("profile: box %s: %s\n", GetString(title), text);
    ShowGuiMessageBoxText(title, text);
}
void Tell(efi::StringId title, efi::StringId text) { Tell(title, GetString(text)); }

bool Ask(efi::StringId title, efi::StringId text) {
    return ShowGuiMessageBoxTokens(title, text, BoxType::YesNo) == kFirstButton;
}

void ShowFolderPath() { Row(kPath).SetValue(GetString(str::kProfilePath) + profile.browser.Folder()); }

void ListProfileFolder(std::u16string folder) {
    if (folder.size() > kMaxFolderLength || !profile.browser.Open(std::move(folder))) return;
    Row(kFolderList).SetOptions(OneOfOptions{profile.browser.Rows()});
    Row(kFolderList).SetValue(0);
    ShowFolderPath();
    Node(kFolderList).Raise(UpdateLevel::Rebuild);
    ShowPage(profile.page.Get(), &Node(kFolderList));
}

void ShowFirmwareInfo() {
    const FirmwareIdentity running = RunningFirmware();
    Row(kModel).SetValue(GetString(str::kProfileModel) + Widen(running.Model()));
    Row(kVersion).SetValue(GetString(str::kProfileVersion) + Widen(running.Version()));
    Row(kDate).SetValue(GetString(str::kProfileDate) + Widen(running.Date()));
}

void FillDriveList() {
    std::vector<std::u16string> names;
    for (const Volume& volume : profile.usb) names.push_back(volume.name);
    Row(kDriveList).SetOptions(OneOfOptions{std::move(names)});
    Row(kDriveList).SetValue(0);
}

// Loading.

constexpr int64_t kProfileLoaded = 0;
constexpr int64_t kProfileDamaged = -1;

efi::StringId LoadResultText(int64_t result) {
    switch (result) {
        case kProfileLoaded:
            return str::kProfileLoaded;
        case kProfileDamaged:
            return str::kProfileDamaged;
        case -2:
            return str::kProfileOtherPlatform;
        case -3:
            return str::kProfileOtherCpu;
        case -4:
            return str::kProfileOtherVersion;
        default:
            return str::kProfileUnknownError;
    }
}

/// The service's answer, or "damaged" for a file with a value that the forms do not offer. After a failure the working
/// values are as they were.
int64_t LoadThroughService(Bytes& contents) {
    // No refresh event may act on a value before it has been checked.
    const RefreshHold hold;
    ProfileLoadCheck check;
    uint64_t size = contents.size();
    void* buffer = contents.data();
    const int64_t result = profile.service(static_cast<uint64_t>(Operation::Load), &size, &buffer);
    if (result != kProfileLoaded) {
        check.Revert();
        return result;
    }
    if (check.Accept()) {
        RunPhase(Features().profileLoaded);
        return result;
    }
    DebugPrint("profile: a value that its question does not offer\n");
    return kProfileDamaged;
}

void LoadProfile(const FileDetails& entry) {
    if (!Ask(str::kProfileBoxTitle, str::kProfileAskLoad)) return;
    File file = OpenVolumeFile(Volumes(), profile.browser.Folder() + entry.name, FileAccess::Read);
    if (!file) return;
    Bytes contents = ReadWholeFile(file, kMaxProfileSize);
    file.Close();
    if (contents.empty()) return Tell(str::kProfileBoxTitle, str::kProfileReadFailed);
    const int64_t result = LoadThroughService(contents);
    DebugPrint("profile: loaded %s, %d bytes: %d\n", entry.name, contents.size(), result);
    Tell(str::kProfileBoxTitle, LoadResultText(result));
}

// Saving.

/// The new profile from the service, or none when it gave nothing.
std::optional<Bytes> SavedProfile() {
    uint64_t size = 0;
    void* buffer = nullptr;
    const int64_t result = profile.service(static_cast<uint64_t>(Operation::Save), &size, &buffer);
    if (!buffer) return std::nullopt;
    Bytes bytes(static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + size);
    FreePool(buffer);
    if (result != 0 || bytes.empty()) return std::nullopt;
    return bytes;
}

enum class WriteResult { Written, NotCreated, Failed };

/// Writes the whole file at `path`, which keeps the file that was there until the new one stands. A trial left by a
/// power cut keeps no profile extension, so it is never listed.
WriteResult WriteReplacing(const std::u16string& path, ByteSpan contents) {
    const Replacement replaced = ReplaceVolumeFileWhole(
        Volumes(), path, contents,
        {.trialDropsExtension = true, .rewriteWithoutRename = true, .logTag = "profile: replacing"});
    if (Succeeded(replaced.status)) return WriteResult::Written;
    return replaced.refused ? WriteResult::NotCreated : WriteResult::Failed;
}

void Saved(const std::u16string& path, WriteResult result) {
    DebugPrint("profile: saving %s: %d\n", path, static_cast<int>(result));
    switch (result) {
        case WriteResult::Written:
            return Tell(str::kProfileSavedTitle, Format(GetString(str::kProfileSavedIn), path));
        case WriteResult::NotCreated:
            return Tell(str::kProfileBoxTitle, str::kProfileNotWritable);
        case WriteResult::Failed:
            return Tell(str::kProfileBoxTitle, str::kProfileSaveFailed);
    }
}

/// The name that the user typed, or none when there is nothing to save under.
std::optional<std::u16string> AskForName(efi::StringId prompt) {
    const auto name = AskForText(GetString(str::kProfileBoxTitle), GetString(prompt), u"", kMaxNameLength);
    if (!name || name->empty()) return std::nullopt;
    if (!IsPlainProfileName(*name)) {
        Tell(str::kProfileBoxTitle, str::kProfileBadName);
        return std::nullopt;
    }
    return name;
}

void SaveProfile() {
    const auto name = AskForName(str::kProfileAskName);
    if (!name) return;
    const std::u16string path = profile.browser.Folder() + *name + u".CMO";
    const auto bytes = SavedProfile();
    if (!bytes) return Tell(str::kProfileBoxTitle, str::kProfileSaveFailed);
    Saved(path, WriteReplacing(path, *bytes));
}

void SaveSettingsText() {
    const auto name = AskForName(str::kProfileAskSettingsName);
    if (!name) return;
    efi::Time now{};
    if (Failed(Runtime().GetTime(&now, nullptr))) now = {};
    const auto text = BuildSettingsText(now);
    if (!text) return;
    const std::u16string path = profile.browser.Folder() + *name + u"_setting.txt";
    Saved(path, WriteReplacing(path, *text));
}

void AfterSaving() {
    ListProfileFolder(profile.browser.Folder());
    ShowPage(profile.page.Get(), &Node(kFolderList));
}

void ProfilePageItem::OnKey(ControlNotification& key) {
    const KeyRecord& record = GetGuiApplication().CurrentKey();
    if (record.scanCode != efi::kScanF2) return;
    key.handled = true;
    const bool control = (record.shiftState & efi::kShiftStateValid) && (record.shiftState & kEitherControl);
    if (control) {
        SaveSettingsText();
    } else {
        SaveProfile();
    }
    AfterSaving();
}

// The lists.

void OnProfileDriveEvent(BoardItem& list) {
    const uint64_t index = list.Value().Number();
    if (index >= profile.usb.size()) return;
    ListProfileFolder(profile.usb[index].name);
}

void OnProfileFileEvent(BoardItem& list) {
    const auto entry = profile.browser.EntryAt(list.Value().Number());
    if (!entry) return;
    if (entry->IsDirectory()) {
        if (entry->name != u".." && profile.browser.Folder().size() + entry->name.size() + 1 > kMaxFolderLength) return;
        if (profile.browser.Enter(*entry)) ListProfileFolder(profile.browser.Folder());
        return;
    }
    LoadProfile(*entry);
    ShowPage(profile.page.Get(), &Node(kFolderList));
}

// Leaving.

void ExitUserProfile() {
    if (Ask(str::kProfileAskExit, 0)) return GetGuiApplication().EndModalLoop();
    ShowPage(profile.page.Get());
}

void OnProfileExitButton() { ExitUserProfile(); }

void BuildProfilePage() {
    std::vector<NodeId> omitted;
    if (IsMakerLogoHidden()) omitted.push_back(kLogo);
    profile.page = BuildPage(kRows, omitted);
}

}  // namespace

bool IsPlainProfileName(std::u16string_view name) {
    if (name.find_first_of(u"\\/:") != name.npos) return false;
    return name.find(u"..") == name.npos;
}

std::optional<Bytes> BuildSettingsText(const efi::Time& time) {
    const std::vector<std::u16string> lines = BuildSettingsList();
    if (lines.empty()) return std::nullopt;
    std::u16string text(1, u'\xFEFF');
    text += Format(u"[%02d/%02d/%02d %02d:%02d:%02d]\r\n", time.year, time.month, time.day, time.hour, time.minute,
                   time.second);
    for (const std::u16string& line : lines) text += line + u"\r\n";
    Bytes bytes(text.size() * sizeof(char16_t));
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(text[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    return bytes;
}

Status LaunchUserProfile(ProfileService service) {
    if (!service) return Status::InvalidParameter;
    if (!IsSetupRunning()) return Status::NotStarted;
    // Another call while the page runs would free the page from under itself.
    if (profile.page) return Status::AlreadyStarted;
    const bool loaded = Succeeded(LoadVolumeList());
    std::vector<Volume> usb = loaded ? Volumes().OnUsb() : std::vector<Volume>{};
    if (usb.empty()) {
        FreeVolumeList();
        ShowGuiMessageBoxTokens(str::kProfileCannotLaunch, str::kProfileNoDrive);
        return Status::LoadError;
    }
    FreeItemTree(profile.page);
    profile.service = service;
    profile.usb = std::move(usb);
    profile.browser = FolderBrowser(kProfilePatterns);
    BuildProfilePage();
    ShowFirmwareInfo();
    FillDriveList();

    const ReturnPoint before;
    {
        const ScopedValue returnPage(CurrentPage, profile.page.Get());
        const ScopedValue returnItem(CurrentItem, nullptr);
        ListProfileFolder(profile.usb.front().name);
        ShowPage(profile.page.Get(), &Node(kFolderList));
        DebugPrint("profile: page open, %d USB volumes\n", profile.usb.size());
        GetGuiApplication().ClearPrimaryDown();
        GetGuiApplication().RunModalLoop();
    }
    FreeItemTree(profile.page);
    profile.page = nullptr;
    profile.service = nullptr;
    before.Return();
    return Status::Success;
}

}  // namespace ovani
