// Draws with the 2D kit inside the firmware: the ROM's fonts and pictures, and files from a USB drive.
#include "gui/image/image_cache.h"
#include "gui/image/streams/device_file.h"
#include "include/font_files.h"
#include "kit2d/canvas.h"
#include "kit2d/typeface.h"
#include "platform/base/debug.h"
#include "platform/base/firmware_file.h"
#include "platform/base/protocols.h"
#include "platform/hardware/hardware.h"
#include "platform/libc/image.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/graphics_output.h"

namespace ovani {
namespace {

void DrawFiles(kit2d::Canvas& canvas) {
    float x = 0;
    for (const auto* path : {u"file://photo.jpg", u"file://logo.bmp", u"file://broken.png"}) {
        if (const Image image = GetCachedImageByPath(path)) canvas.DrawBitmap(*image, {x, 0});
        x += 50;
    }
}

void LogDeviceFile(std::u16string_view path) {
    const auto file = OpenDeviceFile(path, efi::kFileModeRead, efi::SectionType::Raw);
    DebugPrint("%s: %u bytes\n", path, file ? file->Size() : 0);
}

}  // namespace

Status ImageMain() {
    std::vector<std::unique_ptr<kit2d::Typeface>> fonts;
    for (const Guid& file : kFontFiles) {
        fonts.push_back(kit2d::Typeface::Create(ReadFirmwareSection(file, efi::SectionType::Raw).value_or(Bytes())));
    }
    DebugPrint("ideographs: %d wide\n", kit2d::Font{fonts[0].get(), 20}.MeasureText(u"中文"));
    LogDeviceFile(u"PICTURES:logo.bmp");

    kit2d::Bitmap bitmap(400, 150);
    kit2d::Canvas canvas(bitmap);
    DrawFiles(canvas);
    constexpr uint16_t kCursorImage = 2560;
    if (const Image cursor = GetCachedImage(kDefaultImagePackage, kCursorImage)) canvas.DrawBitmap(*cursor, {150, 0});
    canvas.DrawText(u"Setup Настройки 中文", {0, 70}, {.color = kit2d::kWhite, .font = {fonts[0].get(), 20}});
    canvas.Rotate(30, {300, 80});
    canvas.DrawRoundRect({250, 70, 350, 90}, 5, 5, {.color = kit2d::kWhite, .antiAlias = true, .blur = {3}});

    auto* display = LocateProtocol<efi::GraphicsOutputProtocol>();
    display->Blt(display, reinterpret_cast<efi::BltPixel*>(bitmap.Row(0)), efi::BltOperation::BufferToVideo, 0, 0, 0, 0,
                 bitmap.Width(), bitmap.Height(), 0);
    DebugPrint("drawn\n");
    NativeHardware().Halt();  // before POST draws over it
    return Status::Success;
}

}  // namespace ovani
