#include "board/simulated/security_drive.h"

#include <algorithm>

#include "platform/base/debug.h"
#include "platform/base/device_path.h"
#include "platform/base/protocols.h"
#include "platform/base/variables.h"
#include "platform/uefi/device_path_nodes.h"

namespace ovani::board {
namespace {

constexpr char kModel[] = "Ovani Simulated SATA SSD 256GB";
constexpr int kUnlockAttempts = 5;  // after these the drive wants a power cycle

struct SecurityDrive {
    HddSecurityProtocol protocol{};
    SecurityDriveState state{};
    DevicePath path;
    bool locked = false;
    bool frozen = false;
    int failedUnlocks = 0;
};

SecurityDrive drive;

bool IsSet(const std::array<uint8_t, kHddPasswordBytes>& password) { return password[0] != 0; }

bool Equal(const std::array<uint8_t, kHddPasswordBytes>& stored, const uint8_t* typed) {
    return std::equal(stored.begin(), stored.end(), typed);
}

std::array<uint8_t, kHddPasswordBytes>& Field(HddPasswordControl control) {
    return control == HddPasswordControl::Master ? drive.state.master : drive.state.user;
}

Status Save() {
    return WriteVariable(drive.state.kName, drive.state.kGuid, drive.state.kAttributes, BytesOf(drive.state));
}

Status ReturnSecurityStatus(HddSecurityProtocol*, uint16_t* status) {
    if (!status) return Status::InvalidParameter;
    *status = kHddSecuritySupported;
    if (IsSet(drive.state.user)) *status |= kHddSecurityEnabled;
    if (drive.locked) *status |= kHddSecurityLocked;
    if (drive.frozen) *status |= kHddSecurityFrozen;
    if (drive.failedUnlocks >= kUnlockAttempts) *status |= kHddSecurityCountExpired;
    return Status::Success;
}

Status SecuritySetPassword(HddSecurityProtocol*, HddPasswordControl control, const uint8_t* password, uint16_t) {
    if (!password) return Status::InvalidParameter;
    if (drive.locked || drive.frozen) return Status::AccessDenied;
    std::copy_n(password, kHddPasswordBytes, Field(control).begin());
    Field(control).back() = 0;
    return Save();
}

Status SecurityUnlockPassword(HddSecurityProtocol*, HddPasswordControl control, const uint8_t* password) {
    if (!password) return Status::InvalidParameter;
    if (drive.frozen || drive.failedUnlocks >= kUnlockAttempts) return Status::AccessDenied;
    if (!IsSet(Field(control)) || !Equal(Field(control), password)) {
        ++drive.failedUnlocks;
        return Status::AccessDenied;
    }
    drive.locked = false;
    return Status::Success;
}

Status SecurityDisablePassword(HddSecurityProtocol*, HddPasswordControl control, const uint8_t* password) {
    if (!password) return Status::InvalidParameter;
    if (drive.locked || drive.frozen || !Equal(Field(control), password)) return Status::AccessDenied;
    drive.state.user.fill(0);
    return Save();
}

Status SecurityFreezeLock(HddSecurityProtocol*) {
    drive.frozen = true;
    DebugPrint("board: simulated drive frozen\n");
    return Status::Success;
}

Status ReturnModelName(HddSecurityProtocol*, char* model) {
    if (!model) return Status::InvalidParameter;
    std::fill_n(model, 40, ' ');
    std::copy_n(kModel, sizeof(kModel) - 1, model);
    return Status::Success;
}

Status ReturnPasswordFlags(HddSecurityProtocol*, uint32_t* flags) {
    if (!flags) return Status::InvalidParameter;
    *flags = 0;
    if (IsSet(drive.state.user)) *flags |= kHddUserPasswordSet;
    if (IsSet(drive.state.master)) *flags |= kHddMasterPasswordSet;
    return Status::Success;
}

DevicePath SataPath() {
    constexpr efi::PciNode kSataController{.function = 2, .device = 0x1F};
    constexpr efi::SataNode kPort{.hbaPort = 5, .multiplierPort = 0xFFFF, .lun = 0};
    DevicePath path;
    constexpr uint32_t kPciRootHid = 0x0A0341D0;
    const uint32_t root[] = {kPciRootHid, 0};
    path.Append(efi::kAcpiNode, BytesOf(root));
    path.Append(efi::kPciNode, BytesOf(kSataController));
    path.Append(efi::kSataNode, BytesOf(kPort));
    return path;
}

}  // namespace

Status InstallSecurityDrive() {
    drive.state = ReadVariableAs<SecurityDriveState>(SecurityDriveState::kName, SecurityDriveState::kGuid)
                      .value_or(SecurityDriveState{});
    drive.locked = IsSet(drive.state.user);
    drive.path = SataPath();
    drive.protocol = {
        .ReturnSecurityStatus = ReturnSecurityStatus,
        .SecuritySetPassword = SecuritySetPassword,
        .SecurityUnlockPassword = SecurityUnlockPassword,
        .SecurityDisablePassword = SecurityDisablePassword,
        .SecurityFreezeLock = SecurityFreezeLock,
        .ReturnModelName = ReturnModelName,
        .ReturnPasswordFlags = ReturnPasswordFlags,
        .busType = HddBusType::Ahci,
    };
    efi::Handle handle = nullptr;
    RETURN_IF_FAILED(InstallProtocol(handle, efi::DevicePath::kGuid, const_cast<efi::DevicePath*>(drive.path.Get())));
    RETURN_IF_FAILED(InstallProtocol(handle, drive.protocol));
    return InstallProtocol(handle, HddSecurityProtocol::kAnnouncementGuid, nullptr);
}

}  // namespace ovani::board
