// The update driver that every firmware image carries. It checks a capsule with the board's verifier and writes it
// over the ROM drive; the flash utility reaches it through the flash update protocol.
#include <algorithm>

#include "board/rom/rom_drive.h"
#include "board/update/rom_update.h"
#include "include/protocols/flash_update.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/libc/image.h"

namespace ovani {
namespace board {
namespace {

struct DriverState {
    uint32_t flags = 0;
    uint32_t counter = 0;
    ByteSpan volume;
};
DriverState state;
FlashUpdateInfo info{};

/// The texts of `shown`, which stays put while the utility holds their pointers.
char model[sizeof(FirmwareIdentity::model) + 1];
char major[sizeof(FirmwareIdentity::major) + 1];
char minor[sizeof(FirmwareIdentity::minor) + 1];
char date[sizeof(FirmwareIdentity::date) + 1];
char error[128];

template <size_t N>
void Put(char (&to)[N], std::string_view text) {
    const size_t length = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), length, to);
    to[length] = '\0';
}

void Show(const FirmwareIdentity& identity) {
    Put(model, FieldText(identity.model));
    Put(major, FieldText(identity.major));
    Put(minor, FieldText(identity.minor));
    Put(date, FieldText(identity.date));
}

void Fail(std::string_view why) {
    Put(error, why);
    DebugPrint("update driver: %a\n", error);
}

uint32_t Check(const void* image, FlashUpdateProtocol::Progress, uint64_t) {
    efi::BlockIoProtocol* drive = FindRomDrive();
    if (!image || !drive) {
        Fail("There is no flash chip to write.");
        return 1;
    }
    const uint64_t romSize = (drive->media->lastBlock + 1) * uint64_t{drive->media->blockSize};
    CapsuleCheck check = CheckCapsule(image, LocateProtocol<ImageVerificationProtocol>(), RunningFirmware(), romSize);
    if (!check.error.empty()) {
        Fail(check.error);
        return 1;
    }
    Show(check.identity);
    state.volume = check.volume;
    state.counter = RomWriteCount(*drive);
    DebugPrint("update driver: the image of %a %a%a is good\n", model, major, minor);
    return 0;
}

void CountDown(void* progress) {
    if (state.counter > 0) --state.counter;
    reinterpret_cast<FlashUpdateProtocol::Progress>(progress)();
}

void NoProgress() {}

uint32_t Update(const void* image, FlashUpdateProtocol::Progress progress, uint64_t mode) {
    // Whatever was checked before, the bytes written are those checked now.
    if (Check(image, progress, mode) != 0) return 1;
    efi::BlockIoProtocol* drive = FindRomDrive();
    const std::string failure =
        WriteRom(*drive, state.volume, CountDown, reinterpret_cast<void*>(progress ? progress : NoProgress));
    if (!failure.empty()) {
        Fail(failure);
        return 2;
    }
    DebugPrint("update driver: the ROM holds %a %a%a\n", model, major, minor);
    return 0;
}

FlashUpdateProtocol protocol{1, &info, Update, Check};

}  // namespace
}  // namespace board

Status ImageMain() {
    using namespace board;
    Show(RunningFirmware());
    info.versionMajor = major;
    info.versionMinor = minor;
    info.date = date;
    info.model = model;
    info.flags = &state.flags;
    info.counter = &state.counter;
    info.errorText = error;
    DebugPrint("update driver: started, for %a %a%a\n", model, major, minor);
    return InstallProtocol(protocol);
}

}  // namespace ovani
