#include "setupui/capture/screen_capture.h"

#include "engine/hii/strings.h"
#include "gui/core/screen.h"
#include "platform/base/format.h"
#include "platform/base/services.h"
#include "platform/uefi/simple_text_input.h"
#include "setupui/dialogs/message_box.h"
#include "setupui/dialogs/popup_list.h"
#include "setupui/files/volume_files.h"
#include "setupui/session/features.h"
#include "strings/capture.h"

namespace ovani {
namespace {

// The two headers of a bottom-up, uncompressed 32-bit BMP.
struct BmpHeader {
    char signature[2] = {'B', 'M'};
    uint32_t fileSize;
    uint16_t reserved[2] = {};
    uint32_t pixelOffset = 54;
    uint32_t infoSize = 40;
    int32_t width;
    int32_t height;  // positive: the bottom row comes first
    uint16_t planes = 1;
    uint16_t bitsPerPixel = 32;
    uint32_t compression = 0;
    uint32_t imageSize;
    int32_t horizontalResolution = 0;
    int32_t verticalResolution = 0;
    uint32_t coloursUsed = 0;
    uint32_t importantColours = 0;
} __attribute__((packed));
static_assert(sizeof(BmpHeader) == 54 && offsetof(BmpHeader, width) == 18 && offsetof(BmpHeader, imageSize) == 34);

// Set while a capture asks its questions: another F12 would start one inside it.
bool capturing = false;

void ShowFailure(StringId text) { ShowGuiMessageBoxTokens(str::kCaptureFailed, text); }

void SaveCapture(const Bytes& image, const VolumeList& volumes, const Volume& volume) {
    efi::Time now{};
    if (Failed(Runtime().GetTime(&now, nullptr))) now = {};
    const std::u16string path = CaptureFileName(volume.name, now);
    File file = ReplaceVolumeFile(volumes, path);
    if (!file) return ShowFailure(str::kCaptureNotWritable);
    if (Failed(WriteWholeFile(file, image))) return ShowFailure(str::kCaptureNoRoom);
    // The path's volume number counts every drive; the user knows the drive by its line in the chooser.
    ShowGuiMessageBoxText(str::kCaptureSaved, Format(u"%s %s %s", GetString(str::kImageSavedIn), volume.usbSizedName,
                                                     CaptureFileName(u"", now)));
}

void OnCaptureHotKey() {
    if (capturing) return;
    capturing = true;
    // The picture is taken before any dialog covers the screen.
    const Bytes image = EncodeCaptureBmp(GetScreen().GetBitmap());
    // A list of its own: a page that lies behind, such as the flash utility, keeps the one it browses.
    const VolumeList volumes = EnumerateVolumes();
    const std::vector<Volume> usb = volumes.OnUsb();
    if (image.empty() || usb.empty()) {
        ShowFailure(str::kCaptureNoDrive);
    } else {
        std::vector<std::u16string> lines;
        for (const Volume& volume : usb) lines.push_back(volume.usbSizedName);
        if (const auto chosen = RunPopupList(GetString(str::kSelectCaptureDrive), u"", std::move(lines))) {
            SaveCapture(image, volumes, usb[*chosen]);
        }
    }
    capturing = false;
}

}  // namespace

void BindScreenCapture(SetupFeatures& features) { features.hotKeys.push_back({efi::kScanF12, OnCaptureHotKey}); }

Bytes EncodeCaptureBmp(const kit2d::Bitmap& picture) {
    if (picture.Width() <= 0 || picture.Height() <= 0) return {};
    const size_t imageSize = picture.RowBytes() * static_cast<size_t>(picture.Height());
    const BmpHeader header{.fileSize = static_cast<uint32_t>(imageSize + sizeof(BmpHeader)),
                           .width = picture.Width(),
                           .height = picture.Height(),
                           .imageSize = static_cast<uint32_t>(imageSize)};
    Bytes file;
    file.reserve(sizeof(BmpHeader) + imageSize);
    const ByteSpan headerBytes = BytesOf(header);
    file.insert(file.end(), headerBytes.begin(), headerBytes.end());
    for (int y = picture.Height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const uint8_t*>(picture.Row(y));
        file.insert(file.end(), row, row + picture.RowBytes());
    }
    return file;
}

std::u16string CaptureFileName(std::u16string_view volume, const efi::Time& time) {
    return Format(u"%s%02d%02d%02d%02d%02d%02d.BMP", volume, time.year - 2000, time.month, time.day, time.hour,
                  time.minute, time.second);
}

}  // namespace ovani
