#include "board/qemu/edid.h"

#include <array>

#include "platform/base/protocols.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/edid.h"
#include "platform/uefi/graphics_output.h"

namespace ovani::board {
namespace {

constexpr size_t kBlockSize = 128;
constexpr uint16_t kWidth = 1024;
constexpr uint16_t kHeight = 768;

// EDID 1.4 with one detailed timing, 1024 x 768 at 60 Hz (65 MHz), which is the preferred one.
constexpr std::array<uint8_t, kBlockSize> MakeEdid() {
    std::array<uint8_t, kBlockSize> edid{};
    constexpr uint8_t kHeader[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (size_t i = 0; i < sizeof(kHeader); ++i) edid[i] = kHeader[i];
    edid[8] = 0x3D;  // manufacturer "OVA", five bits a letter
    edid[9] = 0xC1;
    edid[10] = 0x01;  // product
    edid[16] = 1;     // week
    edid[17] = 36;    // 1990 + 36
    edid[18] = 1;     // version 1.4
    edid[19] = 4;
    edid[20] = 0x80;  // digital input
    edid[21] = 31;    // 31 x 23 cm
    edid[22] = 23;
    edid[23] = 120;                         // gamma 2.2
    edid[24] = 0x0A;                        // RGB colour, preferred timing mode
    constexpr uint16_t kPixelClock = 6500;  // units of 10 kHz
    constexpr uint16_t kHorizontalBlank = 320;
    constexpr uint16_t kVerticalBlank = 38;
    uint8_t* timing = &edid[54];
    timing[0] = kPixelClock & 0xFF;
    timing[1] = kPixelClock >> 8;
    timing[2] = kWidth & 0xFF;
    timing[3] = kHorizontalBlank & 0xFF;
    timing[4] = static_cast<uint8_t>((kWidth >> 8) << 4 | (kHorizontalBlank >> 8));
    timing[5] = kHeight & 0xFF;
    timing[6] = kVerticalBlank & 0xFF;
    timing[7] = static_cast<uint8_t>((kHeight >> 8) << 4 | (kVerticalBlank >> 8));
    timing[8] = 24;     // horizontal front porch
    timing[9] = 136;    // sync width
    timing[10] = 0x36;  // vertical front porch 3, sync 6
    constexpr uint16_t kWidthMm = 310;
    constexpr uint16_t kHeightMm = 230;
    timing[12] = kWidthMm & 0xFF;
    timing[13] = kHeightMm & 0xFF;
    timing[14] = static_cast<uint8_t>((kWidthMm >> 8) << 4 | (kHeightMm >> 8));
    timing[17] = 0x18;  // digital separate sync, both negative
    uint8_t sum = 0;
    for (size_t i = 0; i + 1 < kBlockSize; ++i) sum = static_cast<uint8_t>(sum + edid[i]);
    edid[kBlockSize - 1] = static_cast<uint8_t>(-sum);
    return edid;
}

std::array<uint8_t, kBlockSize> edidBlock = MakeEdid();
efi::EdidActiveProtocol edidActive{kBlockSize, edidBlock.data()};

}  // namespace

Status InstallEdid() {
    for (efi::Handle handle : HandlesWith<efi::GraphicsOutputProtocol>()) {
        if (!HasProtocol(handle, efi::DevicePath::kGuid) || HasProtocol(handle, efi::EdidActiveProtocol::kGuid)) {
            continue;
        }
        RETURN_IF_FAILED(InstallProtocol(handle, edidActive));
    }
    return Status::Success;
}

}  // namespace ovani::board
