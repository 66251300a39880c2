// A copy of everything on the graphics screen, to put back after a box or prompt has drawn over it.
#pragma once

#include <vector>

#include "platform/uefi/graphics_output.h"

namespace ovani {

struct GraphicsBackup {
    /// Empty when there is no graphics screen, or it cannot be read.
    static GraphicsBackup Take();

    /// Does nothing when the backup is empty.
    void Restore() const;

    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<efi::BltPixel> pixels;
};

}  // namespace ovani
