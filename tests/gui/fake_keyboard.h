// An on-screen keyboard for the tests of the window that shows it: it only tells where it is and what it shows.
#pragma once

#include <algorithm>

#include "include/protocols/on_screen_keyboard.h"

namespace ovani::test {

struct FakeKeyboard : OnScreenKeyboardProtocol {
    static constexpr uint32_t kFrameColor = 0x00102030;  // of every pixel of its picture

    static FakeKeyboard& Of(Self* self) { return *static_cast<FakeKeyboard*>(self); }

    FakeKeyboard() : OnScreenKeyboardProtocol{} {
        GetSize = [](Self* self, uint32_t* width, uint32_t* height) {
            *width = Of(self).width;
            *height = Of(self).height;
            return Status::Success;
        };
        GetPosition = [](Self* self, uint32_t, uint32_t* top, uint32_t* left) {
            *top = Of(self).top;
            *left = Of(self).left;
            return Status::Success;
        };
        SetPosition = [](Self* self, uint32_t, uint32_t top, uint32_t left) {
            Of(self).top = top;
            Of(self).left = left;
            return Status::Success;
        };
        CopyFrame = [](Self* self, void** buffer) {
            auto* pixels = static_cast<uint32_t*>(*buffer);
            std::fill(pixels, pixels + Of(self).width * Of(self).height, kFrameColor);
            return Status::Success;
        };
    }

    uint32_t top = 500;
    uint32_t left = 100;
    uint32_t width = 600;
    uint32_t height = 200;
};

}  // namespace ovani::test
