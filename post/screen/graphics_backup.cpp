#include "post/screen/graphics_backup.h"

#include "platform/base/protocols.h"

namespace ovani {

GraphicsBackup GraphicsBackup::Take() {
    auto* graphics = LocateProtocol<efi::GraphicsOutputProtocol>();
    if (!graphics) return {};
    GraphicsBackup backup;
    backup.width = graphics->mode->info->horizontalResolution;
    backup.height = graphics->mode->info->verticalResolution;
    backup.pixels.resize(size_t{backup.width} * backup.height);
    const Status status = graphics->Blt(graphics, backup.pixels.data(), efi::BltOperation::VideoToBuffer, 0, 0, 0, 0,
                                        backup.width, backup.height, 0);
    if (Failed(status)) return {};
    return backup;
}

void GraphicsBackup::Restore() const {
    auto* graphics = LocateProtocol<efi::GraphicsOutputProtocol>();
    if (!graphics || pixels.empty()) return;
    graphics->Blt(graphics, const_cast<efi::BltPixel*>(pixels.data()), efi::BltOperation::BufferToVideo, 0, 0, 0, 0,
                  width, height, 0);
}

}  // namespace ovani
