#include "post/security/drive_security.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/hooks.h"
#include "engine/hii/glyphs.h"
#include "engine/hii/strings.h"
#include "engine/text/screen.h"
#include "engine/variables/cache.h"
#include "include/engine_variable_index.h"
#include "include/variables/board_item_control.h"
#include "platform/base/bytes.h"
#include "platform/base/debug.h"
#include "platform/base/device_path.h"
#include "platform/base/events.h"
#include "platform/base/format.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/variables.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/simple_text_output.h"
#include "platform/uefi/status_code.h"
#include "post/boxes/boxes.h"
#include "post/screen/post_screen.h"
#include "post/security/passwords.h"
#include "strings/messages.h"
#include "strings/post.h"

namespace ovani {
namespace {

constexpr Guid kDriveProcessedMarker = MakeGuid("1FD29BE6-70D0-42A4-A6E7-E5D10E6AC376");
constexpr Guid kDrivesReadyMarker = MakeGuid("6DE538E4-E391-4881-806C-C8F966FBEE35");
constexpr Guid kUnlockPromptStartEvent = MakeGuid("8E8D584A-6E32-44BF-B96E-1D2707C4EB5C");
constexpr Guid kUnlockPromptEndEvent = MakeGuid("E22AF903-FD6F-4D22-94CE-F849C614C345");
constexpr uint32_t kDriveLockedError = efi::kSoftwareDxeBootServiceDriver | 0x1004;
constexpr int kPasswordCells = 32;
constexpr int kUserTries = 3;
constexpr int kAllTries = 5;
constexpr size_t kModelLength = 40;
// The drive's label stands above the line that asks for the password.
constexpr int kLabelRow = 1;

struct DriveList {
    std::vector<SecurityDrive> drives;
    std::vector<efi::Handle> handles;
    size_t current = 0;
    uint16_t count = 0;
    bool firstNotify = true;
    // Once a freeze has succeeded nothing is unlocked any more, not even a drive announced later.
    bool frozen = false;
};
DriveList list;
Event announcement;
efi::Handle readyMarkerHandle = nullptr;

int Cells(StringId id) { return static_cast<int>(MeasureStringWidth(GetString(id))); }

// Upper case, as the drive was given it when the password was set.
std::array<uint8_t, kHddPasswordBytes> DriveBytes(std::u16string_view text) {
    std::array<uint8_t, kHddPasswordBytes> bytes{};
    for (size_t i = 0; i < text.size() && i + 1 < bytes.size(); ++i) {
        const char16_t c = text[i] >= u'a' && text[i] <= u'z' ? static_cast<char16_t>(text[i] - u'a' + u'A') : text[i];
        bytes[i] = static_cast<uint8_t>(c);
    }
    return bytes;
}

// A status that cannot be read has none of the bits.
bool StatusHas(const SecurityDrive& drive, uint16_t bits) {
    uint16_t status = 0;
    return Succeeded(drive.security->ReturnSecurityStatus(drive.security, &status)) && (status & bits) != 0;
}

std::u16string ModelName(HddSecurityProtocol& security) {
    char model[kModelLength] = {};
    if (!security.ReturnModelName || Failed(security.ReturnModelName(&security, model))) return u"";
    std::u16string text(model, model + strnlen(model, kModelLength));
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\0')) text.pop_back();
    return text;
}

std::u16string Label(const HddSecurityProtocol& security, efi::Handle handle, std::u16string_view model,
                     size_t position) {
    if (security.busType == HddBusType::Ahci) return std::u16string(model);
    if (security.busType == HddBusType::Ide) {
        uint32_t channel = 0;
        uint32_t device = 0;
        if (auto* info = ProtocolOn<efi::DiskInfoProtocol>(handle)) info->WhichIde(info, &channel, &device);
        return Format(u"%s%d:%s", u"P", channel, model).substr(0, 30);
    }
    return Format(u"%s%d:%s", GetString(str::kDriveLabelPrefix), position, model).substr(0, 30);
}

std::optional<SecurityDrive> OpenDrive(efi::Handle handle, size_t position) {
    auto* security = ProtocolOn<HddSecurityProtocol>(handle);
    if (!security) return std::nullopt;
    if (security->busType == HddBusType::Ide && !ProtocolOn<efi::DiskInfoProtocol>(handle)) return std::nullopt;
    const std::optional<DevicePath> path = DevicePath::Of(handle);
    if (!path || !path->Find(efi::kPciNode)) return std::nullopt;
    security->driveCount = &list.count;
    security->driveRecords = &list.drives;
    SecurityDrive drive;
    drive.security = security;
    drive.handle = handle;
    drive.locked = StatusHas(drive, kHddSecurityLocked);
    drive.model = ModelName(*security);
    drive.label = Label(*security, handle, drive.model, position);
    return drive;
}

DriveSecurityStatus EmptySummary() {
    DriveSecurityStatus summary{};
    summary.driveCount = list.count;
    return summary;
}

void WriteSummary(const DriveSecurityStatus& summary) {
    WriteVariable(DriveSecurityStatus::kName, DriveSecurityStatus::kGuid, DriveSecurityStatus::kAttributes,
                  BytesOf(summary));
}

void ShowTextAt(StringId id, int cells, CellPoint at, bool waitForEnter) {
    PasswordMessage(cells, GetString(id), at, waitForEnter);
}

// The screen after a prompt, as it was before.
void ClosePromptScreen() {
    SignalGuidEvent(kUnlockPromptEndEvent);
    if (efi::SimpleTextOutputProtocol* out = System().conOut) {
        out->Reset(out, false);
        out->SetAttribute(out, 0x0F);
        out->ClearScreen(out);
        ScreenInvalidate();
    }
}

bool CountExpired(SecurityDrive& drive, CellPoint& at) {
    if (!StatusHas(drive, kHddSecurityCountExpired)) return false;
    at = DrawPasswordBox(drive.label, Cells(str::kPowerCycleToUnlock), kLabelRow);
    ShowTextAt(str::kPowerCycleToUnlock, Cells(str::kPowerCycleToUnlock), at, true);
    return true;
}

enum class TriesOutcome { Unlocked, StillLocked, Expired };

// `tries` counts the tries used. A drive whose count has expired takes none: the user is told to power-cycle it.
TriesOutcome TryPasswords(SecurityDrive& drive, HddPasswordControl control, int limit, int& tries, CellPoint& at) {
    const int promptCells =
        std::max(kPasswordCells,
                 Cells(control == HddPasswordControl::User ? str::kEnterUserPassword : str::kEnterMasterPassword));
    while (tries < limit) {
        if (CountExpired(drive, at)) return TriesOutcome::Expired;
        if (control == HddPasswordControl::User) {
            ShowTextAt(str::kEnterUserPassword, promptCells, {at.column, at.row - 1}, false);
            ShowTextAt(str::kEscForMasterPassword, Cells(str::kEscForMasterPassword), {at.column, at.row + 1}, false);
        } else {
            ShowTextAt(str::kEnterMasterPassword, promptCells, {at.column, at.row - 1}, false);
        }
        SecretText typed(DriveSecurityStatus::kMaxPasswordLength + 1);
        if (ReadMaskedPassword(typed, DriveSecurityStatus::kMaxPasswordLength, at) == Status::Aborted) {
            return TriesOutcome::StillLocked;
        }
        if (Succeeded(UnlockDrive(typed.View(), drive, control))) return TriesOutcome::Unlocked;
        ++tries;
        const bool last = control == HddPasswordControl::Master && tries >= limit;
        ShowTextAt(str::kInvalidPassword, kPasswordCells, at, !last);
    }
    return TriesOutcome::StillLocked;
}

void UnlockDrivePrompt(SecurityDrive& drive) {
    HookPollPostKeys();
    if (auto* input = System().conIn) input->Reset(input, false);
    SignalGuidEvent(kUnlockPromptStartEvent);
    DebugPrint("POST: drive password prompt\n");
    CellPoint at = DrawPasswordBox(drive.label, Cells(str::kEscForMasterPassword), kLabelRow);
    int tries = 0;
    TriesOutcome outcome = TryPasswords(drive, HddPasswordControl::User, kUserTries, tries, at);
    uint32_t flags = 0;
    if (outcome == TriesOutcome::StillLocked &&
        Succeeded(drive.security->ReturnPasswordFlags(drive.security, &flags)) && (flags & kHddMasterPasswordSet) &&
        tries < kAllTries) {
        ScreenClear();
        at = DrawPasswordBox(drive.label, std::max(kPasswordCells, Cells(str::kEnterMasterPassword)), kLabelRow);
        outcome = TryPasswords(drive, HddPasswordControl::Master, kAllTries, tries, at);
    }
    if (outcome == TriesOutcome::StillLocked && drive.locked) {
        ShowTextAt(str::kDriveLocked, kPasswordCells, at, true);
        ReportStatusCode(efi::kErrorCode | efi::kErrorMajor, kDriveLockedError);
    }
    ClosePromptScreen();
}

void ConnectDrives() {
    for (const SecurityDrive& drive : list.drives) Boot().ConnectController(drive.handle, nullptr, nullptr, true);
}

void AnnounceDrivesReady() {
    if (readyMarkerHandle) {
        Boot().ReinstallProtocolInterface(readyMarkerHandle, &kDrivesReadyMarker, nullptr, nullptr);
    } else {
        InstallProtocol(readyMarkerHandle, kDrivesReadyMarker, nullptr);
    }
}

void HddSecurityNotify() {
    if (!ReadVariable(DriveSecurityStatus::kName, DriveSecurityStatus::kGuid)) WriteSummary(DriveSecurityStatus{});
    std::vector<efi::Handle> handles;
    if (std::exchange(list.firstNotify, false)) {
        handles = HandlesWith(HddSecurityProtocol::kAnnouncementGuid);
    } else {
        while (efi::Handle handle = announcement.NextNewHandle()) handles.push_back(handle);
    }
    EnumerateSecurityDrives();
    const bool waiting = std::any_of(list.drives.begin(), list.drives.end(),
                                     [](const SecurityDrive& drive) { return drive.locked && !drive.prompted; });
    if (waiting) {
        UnlockLockedDrives();
    } else {
        WriteSummary(EmptySummary());
    }
    ConnectDrives();
    for (efi::Handle handle : handles) InstallProtocol(handle, kDriveProcessedMarker, nullptr);
    AnnounceDrivesReady();
}

}  // namespace

SecurityDrive::~SecurityDrive() { Wipe(password); }

bool RegisterHddSecurityNotify() {
    if (announcement) return false;
    announcement = Event::OnProtocol(HddSecurityProtocol::kAnnouncementGuid, HddSecurityNotify);
    list.firstNotify = true;
    announcement.Signal();
    return false;
}

void UnregisterHddSecurityNotify() {
    announcement.Close();
    for (const efi::Handle handle : HandlesWith<HddSecurityProtocol>()) {
        auto* security = ProtocolOn<HddSecurityProtocol>(handle);
        if (!security || security->driveCount != &list.count) continue;
        security->driveCount = nullptr;
        security->driveRecords = nullptr;
    }
}

uint16_t EnumerateSecurityDrives() {
    const std::vector<efi::Handle> handles = HandlesWith<HddSecurityProtocol>();
    if (!list.drives.empty() && handles == list.handles) return list.count;
    std::vector<SecurityDrive> drives;
    for (const efi::Handle handle : handles) {
        const auto known = std::find_if(list.drives.begin(), list.drives.end(),
                                        [&](const SecurityDrive& drive) { return drive.handle == handle; });
        if (known != list.drives.end()) {
            drives.push_back(std::move(*known));
        } else if (std::optional<SecurityDrive> drive = OpenDrive(handle, drives.size())) {
            drives.push_back(std::move(*drive));
        }
    }
    list.drives = std::move(drives);
    list.handles = handles;
    list.count = static_cast<uint16_t>(list.drives.size());
    if (list.current >= list.count) list.current = 0;
    return list.count;
}

SecurityDrive* GetSecurityDrive(size_t index) {
    if (list.drives.empty()) EnumerateSecurityDrives();
    return index < list.drives.size() ? &list.drives[index] : nullptr;
}

void UnlockLockedDrives() {
    SavedGopScreen screen = SaveGopScreen();
    if (EnumerateSecurityDrives() != 0 && !list.frozen) {
        for (SecurityDrive& drive : list.drives) {
            if (!drive.locked || drive.prompted) continue;
            drive.prompted = true;
            UnlockDrivePrompt(drive);
        }
        WriteSummary(EmptySummary());
    }
    RestoreGopScreen(std::move(screen));
}

Status UnlockDrive(std::u16string_view text, SecurityDrive& drive, HddPasswordControl control) {
    std::array<uint8_t, kHddPasswordBytes> bytes = DriveBytes(text);
    const Status status = drive.security->SecurityUnlockPassword(drive.security, control, bytes.data());
    if (Failed(status)) {
        Wipe(bytes);
        return Status::AccessDenied;
    }
    Wipe(drive.password);
    drive.password = bytes;
    Wipe(bytes);
    drive.locked = false;
    if (control == HddPasswordControl::Master) drive.unlockedWithMaster = true;
    DebugPrint("POST: drive %s unlocked\n", drive.label);
    return Status::Success;
}

Status SetDrivePassword(size_t index, std::u16string_view text, HddPasswordControl control) {
    SecurityDrive* drive = GetSecurityDrive(index);
    if (!drive) {
        uint8_t button = 0;
        PostMessageBoxText(GetString(str::kWarning).c_str(), GetString(str::kDrivePasswordNotSupported).c_str(),
                           BoxType::Ok, &button);
        return Status::NotFound;
    }
    uint16_t status = 0;
    RETURN_IF_FAILED(drive->security->ReturnSecurityStatus(drive->security, &status));
    if (status & kHddSecurityLocked) return Status::AccessDenied;
    std::array<uint8_t, kHddPasswordBytes> bytes = DriveBytes(text);
    const Status result =
        text.empty() ? drive->security->SecurityDisablePassword(drive->security, control, drive->password.data())
                     : drive->security->SecuritySetPassword(drive->security, control, bytes.data(), 0);
    Wipe(bytes);
    return result;
}

size_t CurrentSecurityDrive() { return list.current; }

void ReadDriveSecurityStatus(DriveSecurityStatus& status, size_t index) {
    SecurityDrive* drive = GetSecurityDrive(index);
    if (!drive) return;
    list.current = index;
    // What cannot be read is not shown: the fields of the drive shown before must not stand for this one.
    status.supported = status.enabled = status.locked = status.frozen = 0;
    status.userPasswordSet = status.masterPasswordSet = status.masterPasswordUsable = status.masterPasswordOffered = 0;
    uint16_t bits = 0;
    uint32_t flags = 0;
    if (Failed(drive->security->ReturnSecurityStatus(drive->security, &bits)) ||
        Failed(drive->security->ReturnPasswordFlags(drive->security, &flags))) {
        return;
    }
    status.supported = (bits & kHddSecuritySupported) ? 1 : 0;
    status.enabled = (bits & kHddSecurityEnabled) ? 1 : 0;
    status.locked = (bits & kHddSecurityLocked) ? 1 : 0;
    status.frozen = (bits & kHddSecurityFrozen) ? 1 : 0;
    status.userPasswordSet = (flags & kHddUserPasswordSet) ? 1 : 0;
    status.masterPasswordSet = (flags & kHddMasterPasswordSet) ? 1 : 0;
    status.masterPasswordUsable =
        (status.locked || drive->unlockedWithMaster || (flags & kHddUserPasswordSet) == 0) ? 1 : 0;
    const auto board = ReadVariableAs<BoardItemControl>(BoardItemControl::kName, BoardItemControl::kGuid);
    status.masterPasswordOffered = board && board->driveMasterPassword == 1 ? status.masterPasswordSet : 0;
}

std::optional<std::u16string> UpdateDriveSecurityVariable(size_t index) {
    DriveSecurityStatus summary =
        ReadVariableAs<DriveSecurityStatus>(DriveSecurityStatus::kName, DriveSecurityStatus::kGuid)
            .value_or(DriveSecurityStatus{});
    summary.driveCount = EnumerateSecurityDrives();
    ReadDriveSecurityStatus(summary, index);
    std::fill(std::begin(summary.userPassword), std::end(summary.userPassword), u'\0');
    std::fill(std::begin(summary.masterPassword), std::end(summary.masterPassword), u'\0');
    WriteSummary(summary);
    const SecurityDrive* drive = GetSecurityDrive(index);
    if (!drive) return std::nullopt;
    return drive->label;
}

void RefreshDriveSecurityPage() {
    if (!WorkingCache().Exists() || WorkingCache().View(var::kDriveSecurity).size() != sizeof(DriveSecurityStatus)) {
        return;
    }
    DriveSecurityStatus summary = ReadAt<DriveSecurityStatus>(WorkingCache().View(var::kDriveSecurity)).value();
    summary.driveCount = EnumerateSecurityDrives();
    ReadDriveSecurityStatus(summary, list.current);
    static_cast<void>(VariableFieldSetQuiet(var::kDriveSecurity, 0, BytesOf(summary)));
}

Status VerifyDrivePassword(bool userQuestion, std::u16string_view text, bool check) {
    SecurityDrive* drive = GetSecurityDrive(list.current);
    if (!drive || !WorkingCache().Exists() || WorkingCache().View(var::kDriveSecurity).empty()) {
        return Status::NotFound;
    }
    if (!StatusHas(*drive, kHddSecurityEnabled)) return Status::Unsupported;
    uint32_t flags = 0;
    if (!userQuestion &&
        (Failed(drive->security->ReturnPasswordFlags(drive->security, &flags)) || !(flags & kHddMasterPasswordSet))) {
        return Status::Unsupported;
    }
    if (!check) return Status::Success;
    const HddPasswordControl control = userQuestion ? HddPasswordControl::User : HddPasswordControl::Master;
    return Succeeded(UnlockDrive(text, *drive, control)) ? Status::Success : Status::Unsupported;
}

void FreezeSecurityDrives() {
    EnumerateSecurityDrives();
    for (SecurityDrive& drive : list.drives) {
        if (drive.frozen) continue;
        if (Succeeded(drive.security->SecurityFreezeLock(drive.security))) {
            drive.frozen = list.frozen = true;
            DebugPrint("POST: drive %s frozen\n", drive.label);
        }
    }
}

}  // namespace ovani
