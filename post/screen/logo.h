// The boot logo and the badges on the POST graphics screen: decoding, placing, scaling to the screen in full-logo
// mode, the choice of the graphics mode, and the capture of the drawn logo as a bitmap for the operating system.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/uefi/graphics_output.h"

namespace ovani {

inline constexpr Guid kLogoFile = MakeGuid("7BB28B99-61BB-11D5-9A5D-0090273FC14D");
inline constexpr Guid kTextScreenLogoFile = MakeGuid("63819805-67BB-46EF-AA8D-1524A19A01E4");
inline constexpr Guid kPromptImageFile = MakeGuid("88EAB212-C64F-4DE0-B83C-0DBE614EEACC");

/// Where a block goes: relative to the screen's edges, centred, or at the given offsets.
enum class Placement : uint32_t {
    TopLeft = 0,
    TopCentre = 1,
    TopRight = 2,
    RightCentre = 3,
    BottomRight = 4,
    BottomCentre = 5,
    BottomLeft = 6,
    LeftCentre = 7,
    LogoCentre = 8,  // a small block's middle at 38.2 % of the height
    AtOffsets = 9,
};

struct ScreenSize {
    uint32_t width = 0;
    uint32_t height = 0;
    bool operator==(const ScreenSize&) const = default;
};

/// The setup prompt's text under the logo: its colour, and how far above the bottom edge it stands.
inline constexpr uint32_t kPromptColor = 0x989898;
inline constexpr int64_t kPromptLift = 60;
/// Below 3840 x 2160 the setup prompt is a text; from there on, the prompt image.
bool BelowPromptImageScreen();

/// The graphics output of the monitor: the first one with a device path.
efi::GraphicsOutputProtocol* PostGraphics();
ScreenSize CurrentScreenSize();

/// Set from the quiet-boot byte by each run of the logo hook: scales the logo and publishes it, and forbids changes
/// of the graphics mode to fit a picture.
bool& FullLogoMode();
/// Of the mode in which the logo was drawn; zero before. The launcher returns to it before it starts a boot image.
ScreenSize& PostGraphicsSize();

/// A BMP or JPEG. `drawn` receives the size as drawn.
Status DrawImage(ByteSpan image, uint32_t placement, int64_t x, int64_t y, bool allowModeChange,
                 ScreenSize* drawn = nullptr);
/// `pixels` holds `height` rows of `rowLength` pixels, of which the first `width` are drawn.
Status PlaceBitmap(std::span<const efi::BltPixel> pixels, uint32_t placement, uint32_t width, uint32_t height,
                   int64_t x, int64_t y, uint32_t rowLength);
/// Empty when a size is zero.
std::vector<efi::BltPixel> ScaleBilinear(std::span<const efi::BltPixel> source, uint32_t sourceWidth,
                                         uint32_t sourceHeight, uint32_t targetWidth, uint32_t targetHeight);
Status SetClosestGopMode(uint32_t width, uint32_t height);
/// The monitor's preferred mode, else one of its shape, else 1024 x 768.
void SelectVideoMode();
/// The preferred size of a 128-byte EDID block; none when it has no preferred timing or is short.
std::optional<ScreenSize> PreferredEdidSize(ByteSpan edid);

/// A 24-bit BMP of the capture box in boot-services memory, which the caller owns; null without a box.
uint8_t* CaptureLogoAsBmp();
void StartCapture();
void StopCapture();

/// The raw section of a firmware-volume file.
std::optional<Bytes> ReadFvFile(const Guid& file);

/// The two functions of the logo hook.
void DrawPostLogoAndPrompt();
void DrawPostPromptImage();

}  // namespace ovani
