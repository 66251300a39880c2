#include "board/qemu/display_modes.h"

#include <vector>

#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/uefi/graphics_output.h"

namespace ovani::board {
namespace {

using Gop = efi::GraphicsOutputProtocol;

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;

struct Redirection {
    Gop* display;
    Gop original;
    uint32_t from;
    uint32_t to;

    /// The two modes trade places, so that every mode stays listed once.
    uint32_t Map(uint32_t mode) const { return mode == from ? to : mode == to ? from : mode; }
};

std::vector<Redirection> redirections;

const Redirection& RedirectionOf(const Gop* display) {
    auto found = redirections.begin();
    while (found->display != display) ++found;
    return *found;
}

Status QueryMode(Gop* display, uint32_t mode, size_t* size, efi::GraphicsModeInformation** info) {
    const Redirection& redirection = RedirectionOf(display);
    return redirection.original.QueryMode(display, redirection.Map(mode), size, info);
}

Status SetMode(Gop* display, uint32_t mode) {
    const Redirection& redirection = RedirectionOf(display);
    return redirection.original.SetMode(display, redirection.Map(mode));
}

void Redirect(Gop& display) {
    std::optional<uint32_t> first;
    for (uint32_t mode = 0; mode < display.mode->maxMode; ++mode) {
        size_t size = 0;
        PoolPtr<efi::GraphicsModeInformation> info;
        if (Failed(display.QueryMode(&display, mode, &size, info.Out())) || info->horizontalResolution != kWidth)
            continue;
        if (!first) first = mode;
        if (info->verticalResolution == kHeight) {
            redirections.push_back({&display, display, *first, mode});
            display.QueryMode = QueryMode;
            display.SetMode = SetMode;
            return;
        }
    }
}

}  // namespace

void PreferDesignResolution() {
    for (efi::Handle handle : HandlesWith<Gop>()) {
        Gop& display = *ProtocolOn<Gop>(handle);
        if (display.QueryMode != QueryMode) Redirect(display);
    }
}

}  // namespace ovani::board
