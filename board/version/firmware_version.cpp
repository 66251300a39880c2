#include "board/version/firmware_version.h"

#include "include/firmware_identity.h"
#include "include/protocols/firmware_version.h"
#include "platform/base/protocols.h"

namespace ovani::board {
namespace {

constexpr uint32_t kRevision = 1;

struct BoardVersion {
    FirmwareVersionProtocol protocol;
    std::string model;
    std::string date;
    std::string version;
};

BoardVersion board;

Status Count(FirmwareVersionProtocol*, uint32_t* count) {
    if (!count) return Status::InvalidParameter;
    *count = 3;
    return Status::Success;
}

Status Clear(FirmwareVersionProtocol*) { return Status::Success; }

// The ROM's files are readable only once its volume is dispatched, after the board has started.
void ReadIdentity() {
    if (!board.version.empty()) return;
    const FirmwareIdentity identity = RunningFirmware();
    board.model = identity.Model();
    board.date = identity.Date();
    board.version = VersionText(identity.Version(), board.date);
}

Status GetText(FirmwareVersionProtocol*, VersionSelector selector, const char** text) {
    if (!text) return Status::InvalidParameter;
    ReadIdentity();
    switch (selector) {
        case VersionSelector::Model:
            *text = board.model.c_str();
            return Status::Success;
        case VersionSelector::ReleaseDate:
            *text = board.date.c_str();
            return Status::Success;
        case VersionSelector::Version:
            *text = board.version.c_str();
            return Status::Success;
    }
    return Status::NotFound;
}

std::string Digits(std::string_view text, size_t from, size_t count) {
    std::string digits;
    for (size_t i = from; i < from + count; ++i) digits += i < text.size() ? text[i] : '0';
    return digits;
}

}  // namespace

std::string VersionText(std::string_view version, std::string_view date) {
    const std::string_view year = date.size() >= 4 ? date.substr(date.size() - 4) : "2026";
    return Digits(version, 0, 1) + "." + Digits(version, 1, 2) + ".0000." + std::string(year);
}

Status InstallFirmwareVersion() {
    board.protocol = {.revision = kRevision, .Count = Count, .Clear = Clear, .GetText = GetText};
    return InstallProtocol(board.protocol);
}

}  // namespace ovani::board
