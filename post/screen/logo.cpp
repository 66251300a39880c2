#include "post/screen/logo.h"

#include <algorithm>
#include <utility>

#include "gui/image/bmp.h"
#include "gui/image/jpeg.h"
#include "platform/base/firmware_file.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/edid.h"
#include "post/screen/boot_graphics_table.h"
#include "post/screen/post_display.h"
#include "post/screen/post_screen.h"

namespace ovani {
namespace {

constexpr char16_t kSetupPrompt[] = u"Please press DEL or F2 to enter UEFI BIOS setting";
constexpr ScreenSize kDesignSize{1024, 768};
constexpr ScreenSize kPromptImageScreen{3840, 2160};
constexpr size_t kBmpHeaderSize = 54;
constexpr size_t kBmpMinimumBuffer = 0x400000;
constexpr Guid kOemBadgingGuid = MakeGuid("170E13C0-BF1B-4218-871D-2ABDC6F887BC");

// The platform's badging protocol: its images one by one, each with its placement.
struct OemBadgingProtocol {
    Status (*GetImage)(OemBadgingProtocol* self, uint32_t* instance, uint32_t* format, uint8_t** image, size_t* size,
                       uint32_t* attribute, size_t* x, size_t* y);
};

std::optional<efi::GraphicsModeInformation> QueryMode(efi::GraphicsOutputProtocol& output, uint32_t mode) {
    size_t size = 0;
    efi::GraphicsModeInformation* info = nullptr;
    if (Failed(output.QueryMode(&output, mode, &size, &info)) || !info) return std::nullopt;
    const efi::GraphicsModeInformation copy = *info;
    Boot().FreePool(info);
    return copy;
}

void ClearGraphicsScreen(efi::GraphicsOutputProtocol& output) {
    efi::BltPixel black{};
    const ScreenSize screen = CurrentScreenSize();
    output.Blt(&output, &black, efi::BltOperation::VideoFill, 0, 0, 0, 0, screen.width, screen.height, 0);
}

bool LargerThan(const PixelBlock& block, ScreenSize screen) {
    return block.Width() > screen.width || block.Height() > screen.height;
}

Status Decode(ByteSpan image, PixelBlock& block) {
    if (image.size() >= 2 && image[0] == 'B' && image[1] == 'M') return ConvertBmpToPixels(image, block);
    if (image.size() >= 2 && image[0] == 0xFF && image[1] == 0xD8) return DecodeJpegToPixels(image, block);
    return Status::Unsupported;
}

// The largest size of the picture's shape that touches 40 % of the screen in one direction.
ScreenSize FullLogoSize(uint32_t w, uint32_t h, ScreenSize screen) {
    const uint64_t W = screen.width;
    const uint64_t H = screen.height;
    uint64_t targetHeight = H * 4 / 10;
    uint64_t targetWidth = W * 4 / 10;
    if (uint64_t{w} * targetHeight < uint64_t{h} * targetWidth) {
        targetWidth = H * w * 4 / 10 / h;
    } else {
        targetHeight = W * h * 4 / 10 / w;
    }
    return {static_cast<uint32_t>(targetWidth), static_cast<uint32_t>(targetHeight)};
}

struct Origin {
    int64_t left;
    int64_t top;
};

Origin PlacementOrigin(uint32_t placement, ScreenSize screen, int64_t w, int64_t h, int64_t x, int64_t y) {
    const int64_t W = screen.width;
    const int64_t H = screen.height;
    switch (static_cast<Placement>(placement)) {
        case Placement::TopCentre:
            return {(W - w) / 2, y};
        case Placement::TopRight:
            return {W - w - x, y};
        case Placement::RightCentre:
            return {W - w - x, (H - h) / 2};
        case Placement::BottomRight:
            return {W - w - x, H - h - y};
        case Placement::BottomCentre:
            return {(W - w) / 2, H - h - y};
        case Placement::BottomLeft:
            return {x, H - h - y};
        case Placement::LeftCentre:
            return {x, (H - h) / 2};
        case Placement::LogoCentre:
            if (w <= W * 40 / 100 && h <= H * 40 / 100) return {(W - w) / 2, H * 382 / 1000 - h / 2};
            return {(W - w) / 2, (H - h) / 2};
        default:
            return {x, y};
    }
}

void AddToCaptureBox(uint64_t left, uint64_t top, uint64_t right, uint64_t bottom) {
    PostDisplayState& display = PostDisplay();
    if (display.captureCounter == 0) return;
    if (display.captureCounter == static_cast<uint8_t>(CaptureCounter::StartNewBox)) {
        display.captureLeft = left;
        display.captureTop = top;
        display.captureRight = right;
        display.captureBottom = bottom;
    } else {
        display.captureLeft = std::min(display.captureLeft, left);
        display.captureTop = std::min(display.captureTop, top);
        display.captureRight = std::max(display.captureRight, right);
        display.captureBottom = std::max(display.captureBottom, bottom);
    }
    if (display.captureCounter < 0xFF) ++display.captureCounter;
}

std::optional<QuietBoot> StoredQuietBoot() {
    const auto record = ReadVariableAs<PasswordRecord>(PasswordRecord::kName, PasswordRecord::kGuid);
    if (!record) return std::nullopt;
    return record->quietBoot;
}

void PutRow(Bytes& bmp, size_t offset, std::span<const efi::BltPixel> row) {
    for (const efi::BltPixel& pixel : row) {
        bmp[offset++] = pixel.blue;
        bmp[offset++] = pixel.green;
        bmp[offset++] = pixel.red;
    }
}

// Returns whether every image was drawn.
bool DrawBadges(bool& modeChangeAllowed) {
    bool allDrawn = true;
    for (const efi::Handle handle : HandlesWith(kOemBadgingGuid)) {
        auto* badging = static_cast<OemBadgingProtocol*>(ProtocolOn(handle, kOemBadgingGuid));
        if (!badging) continue;
        if (PostDisplay().captureCounter == 0) StartCapture();
        uint32_t instance = 0;
        for (int guard = 0; guard < 256; ++guard) {
            uint32_t format = 0;
            uint8_t* image = nullptr;
            size_t size = 0;
            uint32_t attribute = 0;
            size_t x = 0;
            size_t y = 0;
            if (Failed(badging->GetImage(badging, &instance, &format, &image, &size, &attribute, &x, &y))) break;
            const Status status = DrawImage({image, size}, attribute, static_cast<int64_t>(x), static_cast<int64_t>(y),
                                            std::exchange(modeChangeAllowed, false));
            if (Failed(status)) allDrawn = false;
            FreePool(image);
        }
    }
    return allDrawn;
}

}  // namespace

efi::GraphicsOutputProtocol* PostGraphics() {
    for (const efi::Handle handle : HandlesWith<efi::GraphicsOutputProtocol>()) {
        if (HasProtocol(handle, efi::DevicePath::kGuid)) return ProtocolOn<efi::GraphicsOutputProtocol>(handle);
    }
    return nullptr;
}

ScreenSize CurrentScreenSize() {
    efi::GraphicsOutputProtocol* output = PostGraphics();
    if (!output || !output->mode || !output->mode->info) return {};
    return {output->mode->info->horizontalResolution, output->mode->info->verticalResolution};
}

bool& FullLogoMode() {
    static bool full = true;
    return full;
}

bool BelowPromptImageScreen() {
    const ScreenSize screen = CurrentScreenSize();
    return screen.width < kPromptImageScreen.width && screen.height < kPromptImageScreen.height;
}

ScreenSize& PostGraphicsSize() {
    static ScreenSize size;
    return size;
}

Status DrawImage(ByteSpan image, uint32_t placement, int64_t x, int64_t y, bool allowModeChange, ScreenSize* drawn) {
    if (!PostGraphics()) return Status::Unsupported;
    ScreenSize screen = CurrentScreenSize();
    PixelBlock block;
    RETURN_IF_FAILED(Decode(image, block));
    if (allowModeChange && LargerThan(block, screen) && !FullLogoMode()) {
        static_cast<void>(SetClosestGopMode(block.Width(), block.Height()));
        screen = CurrentScreenSize();
    }
    PostGraphicsSize() = screen;

    std::vector<efi::BltPixel> scaled;
    uint32_t width = block.Width();
    uint32_t height = block.Height();
    if (PostDisplay().captureCounter != 0 && FullLogoMode()) {
        const ScreenSize target = FullLogoSize(width, height, screen);
        scaled = ScaleBilinear(block.Pixels(), width, height, target.width, target.height);
        if (!scaled.empty()) {
            width = target.width;
            height = target.height;
            if (static_cast<Placement>(placement) == Placement::TopCentre) {
                y = int64_t{screen.height} * 382 / 1000 - height / 2;
            }
        }
    }
    if (scaled.empty() && LargerThan(block, screen)) return Status::Unsupported;
    const std::span<const efi::BltPixel> pixels = scaled.empty() ? block.Pixels() : std::span(scaled);
    RETURN_IF_FAILED(PlaceBitmap(pixels, placement, width, height, x, y, width));
    if (drawn) *drawn = {width, height};
    return Status::Success;
}

Status PlaceBitmap(std::span<const efi::BltPixel> pixels, uint32_t placement, uint32_t width, uint32_t height,
                   int64_t x, int64_t y, uint32_t rowLength) {
    efi::GraphicsOutputProtocol* output = PostGraphics();
    if (!output) return Status::Unsupported;
    const ScreenSize screen = CurrentScreenSize();
    if (width == 0 || height == 0 || rowLength < width) return Status::InvalidParameter;
    if (pixels.size() < size_t{rowLength} * (height - 1) + width) return Status::BufferTooSmall;

    Origin origin = PlacementOrigin(placement, screen, width, height, x, y);
    const PostDisplayState& display = PostDisplay();
    if (display.placementOverride) {
        if (static_cast<Placement>(placement) == Placement::TopLeft) {
            origin = {display.overrideX, display.overrideY};
        } else if (static_cast<Placement>(placement) == Placement::LogoCentre) {
            origin = {display.overrideX + (int64_t{screen.width} - width) / 2,
                      display.overrideY + (int64_t{screen.height} - height) / 2};
        }
        width = std::min<uint32_t>(width, display.overrideWidth);
        height = std::min<uint32_t>(height, display.overrideHeight);
    }
    // A block partly off the screen shows the part that is on it.
    const int64_t skipX = std::max<int64_t>(0, -origin.left);
    const int64_t skipY = std::max<int64_t>(0, -origin.top);
    const int64_t left = origin.left + skipX;
    const int64_t top = origin.top + skipY;
    const int64_t shownWidth = std::min<int64_t>(int64_t{width} - skipX, int64_t{screen.width} - left);
    const int64_t shownHeight = std::min<int64_t>(int64_t{height} - skipY, int64_t{screen.height} - top);
    if (shownWidth <= 0 || shownHeight <= 0) return Status::Success;

    auto* first = const_cast<efi::BltPixel*>(pixels.data());
    RETURN_IF_FAILED(output->Blt(output, first, efi::BltOperation::BufferToVideo, skipX, skipY, left, top, shownWidth,
                                 shownHeight, size_t{rowLength} * sizeof(efi::BltPixel)));
    AddToCaptureBox(left, top, left + shownWidth, top + shownHeight);
    return Status::Success;
}

std::vector<efi::BltPixel> ScaleBilinear(std::span<const efi::BltPixel> source, uint32_t sourceWidth,
                                         uint32_t sourceHeight, uint32_t targetWidth, uint32_t targetHeight) {
    if (sourceWidth == 0 || sourceHeight == 0 || targetWidth == 0 || targetHeight == 0) return {};
    if (source.size() < size_t{sourceWidth} * sourceHeight) return {};
    std::vector<efi::BltPixel> target(size_t{targetWidth} * targetHeight);
    const uint64_t stepX = uint64_t{sourceWidth} * 256 / targetWidth;
    const uint64_t stepY = uint64_t{sourceHeight} * 256 / targetHeight;
    const auto at = [&](uint64_t column, uint64_t row) -> const efi::BltPixel& {
        return source[std::min<uint64_t>(row, sourceHeight - 1) * sourceWidth +
                      std::min<uint64_t>(column, sourceWidth - 1)];
    };
    const auto blend = [](int64_t p00, int64_t p01, int64_t p10, int64_t p11, int64_t fx, int64_t fy) {
        const int64_t top = p00 * 256 + fx * (p01 - p00);
        const int64_t bottom = p10 * 256 + fx * (p11 - p10);
        return static_cast<uint8_t>((top * 256 + fy * (bottom - top)) >> 16);
    };
    uint64_t accumulatorY = 0;
    for (uint32_t row = 0; row < targetHeight; ++row, accumulatorY += stepY) {
        const uint64_t sy = accumulatorY >> 8;
        const int64_t fy = static_cast<int64_t>(accumulatorY & 0xFF);
        uint64_t accumulatorX = 0;
        for (uint32_t column = 0; column < targetWidth; ++column, accumulatorX += stepX) {
            const uint64_t sx = accumulatorX >> 8;
            const int64_t fx = static_cast<int64_t>(accumulatorX & 0xFF);
            const efi::BltPixel& p00 = at(sx, sy);
            const efi::BltPixel& p01 = at(sx + 1, sy);
            const efi::BltPixel& p10 = at(sx, sy + 1);
            const efi::BltPixel& p11 = at(sx + 1, sy + 1);
            efi::BltPixel& out = target[size_t{row} * targetWidth + column];
            out.blue = blend(p00.blue, p01.blue, p10.blue, p11.blue, fx, fy);
            out.green = blend(p00.green, p01.green, p10.green, p11.green, fx, fy);
            out.red = blend(p00.red, p01.red, p10.red, p11.red, fx, fy);
        }
    }
    return target;
}

Status SetClosestGopMode(uint32_t width, uint32_t height) {
    efi::GraphicsOutputProtocol* output = PostGraphics();
    if (!output) return Status::Unsupported;
    std::optional<uint32_t> best;
    uint64_t bestDistance = 0;
    for (uint32_t mode = 0; mode < output->mode->maxMode; ++mode) {
        const auto info = QueryMode(*output, mode);
        if (!info || info->horizontalResolution == 0 || info->verticalResolution == 0) continue;
        const uint64_t distance =
            (info->horizontalResolution > width ? info->horizontalResolution - width
                                                : width - info->horizontalResolution) +
            (info->verticalResolution > height ? info->verticalResolution - height : height - info->verticalResolution);
        if (!best || distance <= bestDistance) {
            best = mode;
            bestDistance = distance;
        }
    }
    if (!best) return Status::NotFound;
    return output->SetMode(output, *best);
}

std::optional<ScreenSize> PreferredEdidSize(ByteSpan edid) {
    constexpr size_t kBlockSize = 128;
    constexpr uint8_t kPreferredTiming = 0x02;
    if (edid.size() < kBlockSize || (edid[24] & kPreferredTiming) == 0) return std::nullopt;
    const ScreenSize size{static_cast<uint32_t>(((edid[58] >> 4) << 8) | edid[56]),
                          static_cast<uint32_t>(((edid[61] >> 4) << 8) | edid[59])};
    if (size.width == 0 || size.height == 0) return std::nullopt;
    return size;
}

void SelectVideoMode() {
    efi::Handle found = nullptr;
    for (const efi::Handle handle : HandlesWith<efi::GraphicsOutputProtocol>()) {
        if (HasProtocol(handle, efi::DevicePath::kGuid)) {
            found = handle;
            break;
        }
    }
    if (!found) return;
    auto* output = ProtocolOn<efi::GraphicsOutputProtocol>(found);
    auto* edid = ProtocolOn<efi::EdidActiveProtocol>(found);
    if (!edid) return;
    if (StoredQuietBoot() != QuietBoot::FullScreenLogo) return ClearGraphicsScreen(*output);

    const std::optional<ScreenSize> preferred =
        edid->edid ? PreferredEdidSize({edid->edid, edid->sizeOfEdid}) : std::nullopt;
    std::optional<uint32_t> exact;
    std::optional<uint32_t> sameShape;
    std::optional<uint32_t> design;
    for (uint32_t mode = 0; mode < output->mode->maxMode; ++mode) {
        const auto info = QueryMode(*output, mode);
        if (!info) continue;
        const ScreenSize size{info->horizontalResolution, info->verticalResolution};
        if (preferred && size == *preferred) exact = mode;
        if (preferred && uint64_t{preferred->width} * size.height == uint64_t{preferred->height} * size.width) {
            sameShape = mode;
        }
        if (size == kDesignSize) design = mode;
    }
    const std::optional<uint32_t> chosen = exact ? exact : sameShape ? sameShape : design;
    if (chosen && *chosen != output->mode->mode) output->SetMode(output, *chosen);
    ClearGraphicsScreen(*output);
}

uint8_t* CaptureLogoAsBmp() {
    efi::GraphicsOutputProtocol* output = PostGraphics();
    const PostDisplayState& display = PostDisplay();
    if (!output || display.captureRight <= display.captureLeft || display.captureBottom <= display.captureTop) {
        return nullptr;
    }
    const size_t width = display.captureRight - display.captureLeft;
    const size_t height = display.captureBottom - display.captureTop;
    std::vector<efi::BltPixel> pixels(width * height);
    if (Failed(output->Blt(output, pixels.data(), efi::BltOperation::VideoToBuffer, display.captureLeft,
                           display.captureTop, 0, 0, width, height, 0))) {
        return nullptr;
    }
    const size_t rowSize = 3 * width + width % 4;
    const size_t imageSize = rowSize * height;
    ByteWriter header;
    header.U8('B').U8('M').U32(static_cast<uint32_t>(kBmpHeaderSize + imageSize)).U32(0).U32(kBmpHeaderSize).U32(40);
    header.U32(static_cast<uint32_t>(width)).U32(static_cast<uint32_t>(height)).U16(1).U16(24).U32(0);
    header.U32(static_cast<uint32_t>(imageSize));
    header.Fill(kBmpHeaderSize - header.Size());
    header.Fill(imageSize);
    Bytes bmp = header.Take();
    for (size_t row = 0; row < height; ++row) {
        PutRow(bmp, kBmpHeaderSize + (height - 1 - row) * rowSize, std::span(pixels).subspan(row * width, width));
    }
    auto* buffer = static_cast<uint8_t*>(AllocatePool(std::max(bmp.size(), kBmpMinimumBuffer)));
    if (buffer) std::copy(bmp.begin(), bmp.end(), buffer);
    return buffer;
}

void StartCapture() { PostDisplay().captureCounter = static_cast<uint8_t>(CaptureCounter::StartNewBox); }
void StopCapture() { PostDisplay().captureCounter = static_cast<uint8_t>(CaptureCounter::Off); }

std::optional<Bytes> ReadFvFile(const Guid& file) { return ReadFirmwareSection(file, efi::SectionType::Raw); }

void DrawPostLogoAndPrompt() {
    // The platform may have drawn a picture of its own before the driver came.
    if (efi::GraphicsOutputProtocol* output = PostGraphics()) ClearGraphicsScreen(*output);
    bool allDrawn = true;
    bool modeChangeAllowed = true;
    if (const auto logo = ReadFvFile(kLogoFile)) {
        uint32_t placement = static_cast<uint32_t>(Placement::LogoCentre);
        FullLogoMode() = StoredQuietBoot() == QuietBoot::FullScreenLogo;
        if (FullLogoMode()) {
            SelectVideoMode();
            placement = static_cast<uint32_t>(Placement::TopCentre);
        }
        StartCapture();
        allDrawn = Succeeded(DrawImage(*logo, placement, 0, 0, std::exchange(modeChangeAllowed, false)));
    }
    if (!DrawBadges(modeChangeAllowed)) allDrawn = false;
    StopCapture();

    const ScreenSize screen = CurrentScreenSize();
    if (allDrawn) {
        // Only the boot graphics table, which a full logo installs, keeps the captured picture: reading the screen
        // back and making the BMP is a good part of the driver's start.
        if (uint8_t* bmp = FullLogoMode() ? CaptureLogoAsBmp() : nullptr) {
            const PostDisplayState& display = PostDisplay();
            InstallBootGraphicsTable(bmp, static_cast<uint32_t>(display.captureLeft),
                                     static_cast<uint32_t>(display.captureTop));
        }
        if (BelowPromptImageScreen()) {
            PostStringImageShow(kSetupPrompt, 0, kPromptLift, static_cast<uint32_t>(Placement::BottomCentre),
                                kPromptColor, 0);
        }
    }
    PostGraphicsSize() = screen;
}

void DrawPostPromptImage() {
    if (BelowPromptImageScreen()) return;
    const auto image = ReadFvFile(kPromptImageFile);
    if (!image) return;
    FullLogoMode() = false;
    StartCapture();
    static_cast<void>(DrawImage(*image, static_cast<uint32_t>(Placement::BottomCentre), 0, 0, false));
    StopCapture();
}

}  // namespace ovani
