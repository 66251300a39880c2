// The bridge to an on-screen keyboard, with a keyboard of the test's that draws only what a test asks of it.
#include <gmock/gmock.h>

#include <vector>

#include "gui/controls/edit_box.h"
#include "gui/core/gui_root.h"
#include "include/protocols/board_mouse.h"
#include "include/protocols/on_screen_keyboard.h"
#include "platform/base/protocols.h"
#include "platform/base/scope.h"
#include "platform/uefi/graphics_output.h"
#include "setupui/keyboard/keyboard_bridge.h"
#include "setupui/tree/page_switch.h"
#include "setupui/tree/page_table.h"
#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

struct TestKeyboard : OnScreenKeyboardProtocol {
    static constexpr uint32_t kFrameColor = 0x00405060;

    static TestKeyboard& Of(Self* self) { return *static_cast<TestKeyboard*>(self); }

    TestKeyboard() : OnScreenKeyboardProtocol{} {
        Start = [](Self*) { return Status::Success; };
        Show = [](Self* self) {
            self->visible = 1;
            return Status::Success;
        };
        Hide = [](Self* self) {
            self->visible = 0;
            return Status::Success;
        };
        SetLayout = [](Self* self, uint32_t layout) {
            Of(self).layout = layout;
            return Status::Success;
        };
        GetSize = [](Self* self, uint32_t* width, uint32_t* height) {
            *width = Of(self).width;
            *height = Of(self).height;
            return Status::Success;
        };
        SetPosition = [](Self* self, uint32_t, uint32_t top, uint32_t left) {
            Of(self).top = top;
            Of(self).left = left;
            return Status::Success;
        };
        GetPosition = [](Self* self, uint32_t, uint32_t* top, uint32_t* left) {
            *top = Of(self).top;
            *left = Of(self).left;
            return Status::Success;
        };
        SetPointer = [](Self* self, BoardMouseProtocol* pointer) {
            Of(self).pointer = pointer;
            return Status::Success;
        };
        Stop = [](Self*) { return Status::Success; };
        RegisterGraphics = [](Self* self, efi::GraphicsOutputProtocol* output, size_t count) {
            Of(self).output = count ? output : nullptr;
            return Status::Success;
        };
        CopyFrame = [](Self* self, void** buffer) {
            auto* pixels = static_cast<uint32_t*>(*buffer);
            std::fill(pixels, pixels + Of(self).width * Of(self).height, kFrameColor);
            return Status::Success;
        };
    }

    efi::GraphicsOutputProtocol* output = nullptr;
    BoardMouseProtocol* pointer = nullptr;
    uint32_t layout = 99;
    uint32_t top = 500;
    uint32_t left = 100;
    uint32_t width = 60;
    uint32_t height = 40;
};

class KeyboardBridge : public GuiTest {
protected:
    KeyboardBridge() {
        EXPECT_EQ(InstallProtocol(keyboard), Status::Success);
        HideCursor();
    }
    ~KeyboardBridge() override { ReleaseOnScreenKeyboard(); }

    void Open() {
        OpenOnScreenKeyboard(KeyboardLayout::Full);
        Settle();
    }

    Status Blt(std::vector<uint32_t>& pixels, efi::BltOperation operation, size_t sourceX, size_t sourceY,
               size_t destinationX, size_t destinationY, size_t width, size_t height, size_t delta = 0) {
        Status status =
            keyboard.output->Blt(keyboard.output, reinterpret_cast<efi::BltPixel*>(pixels.data()), operation, sourceX,
                                 sourceY, destinationX, destinationY, width, height, delta);
        Settle();
        return status;
    }

    // On the screen, where the keyboard's picture is shown.
    Color Shown(int x, int y) { return PixelAt(keyboard.left + x, keyboard.top + y) & 0x00FFFFFF; }

    TestKeyboard keyboard;
};

class KeyboardBridgeWithoutDriver : public GuiTest {};

TEST_F(KeyboardBridgeWithoutDriver, AttachingFailsQuietlyAndEditBoxesGoOn) {
    EXPECT_EQ(AttachOnScreenKeyboard(), Status::NotFound);
    OpenOnScreenKeyboard(KeyboardLayout::Decimal);
    CloseOnScreenKeyboard();
    EXPECT_EQ(ToggleOnScreenKeyboard(), Status::NotFound);
    EXPECT_FALSE(IsOnScreenKeyboardVisible());
    EXPECT_FALSE(RouteKeyboardPointer(10, 10));
}

TEST_F(KeyboardBridge, AnEditBoxShowsItAndHidesItAgainUnlessTheUserToggledItOpen) {
    Open();
    EXPECT_TRUE(IsOnScreenKeyboardVisible());
    EXPECT_EQ(keyboard.layout, 3u);
    EXPECT_EQ(Shown(5, 5), TestKeyboard::kFrameColor);
    CloseOnScreenKeyboard();
    EXPECT_FALSE(IsOnScreenKeyboardVisible());
    EXPECT_EQ(keyboard.layout, 0u);

    OpenOnScreenKeyboard(KeyboardLayout::Decimal);
    EXPECT_EQ(keyboard.layout, 1u);
    CloseOnScreenKeyboard();

    EXPECT_EQ(ToggleOnScreenKeyboard(), Status::Success);
    OpenOnScreenKeyboard(KeyboardLayout::Full);
    CloseOnScreenKeyboard();
    EXPECT_TRUE(IsOnScreenKeyboardVisible());
    EXPECT_EQ(keyboard.layout, 0u);
    EXPECT_EQ(ToggleOnScreenKeyboard(), Status::Success);
    EXPECT_FALSE(IsOnScreenKeyboardVisible());
}

TEST_F(KeyboardBridge, OnlyAPointStrictlyInsideTheShownKeyboardIsItsOwn) {
    EXPECT_FALSE(RouteKeyboardPointer(120, 520));  // not yet shown
    Open();
    const struct {
        int x, y;
        bool keyboards;
    } kCases[] = {{100, 520, false}, {101, 520, true},  {120, 500, false}, {120, 501, true},
                  {159, 520, true},  {160, 520, false}, {120, 539, true},  {120, 540, false}};
    for (const auto& point : kCases) {
        EXPECT_EQ(RouteKeyboardPointer(point.x, point.y), point.keyboards) << point.x << ", " << point.y;
        EXPECT_EQ(keyboard.pointer != nullptr, point.keyboards);
    }
}

TEST_F(KeyboardBridge, ItsPointerReportsOnlyOverTheShownKeyboard) {
    Open();
    ASSERT_TRUE(RouteKeyboardPointer(120, 520));
    BoardMouseProtocol& pointer = *keyboard.pointer;
    int32_t x = -1, y = -1;
    MouseButton button = MouseButton::Primary;

    firmware.MoveMouse(120, 520);
    firmware.SetMouseButton(MouseButton::Primary);
    EXPECT_EQ(pointer.GetPosition(&pointer, &x, &y), Status::Success);
    EXPECT_EQ(pointer.GetButton(&pointer, &button), Status::Success);
    EXPECT_EQ(std::pair(x, y), std::pair(120, 520));
    EXPECT_EQ(button, MouseButton::Primary);

    firmware.MoveMouse(300, 300);
    EXPECT_EQ(pointer.GetPosition(&pointer, &x, &y), Status::NotReady);
    EXPECT_EQ(pointer.GetButton(&pointer, &button), Status::NotReady);
    EXPECT_EQ(std::pair(x, y), std::pair(0, 0));
    EXPECT_EQ(button, MouseButton::None);

    CloseOnScreenKeyboard();
    EXPECT_EQ(pointer.GetPosition(&pointer, &x, &y), Status::Unsupported);
}

TEST_F(KeyboardBridge, AWholePictureReplacesTheFrameAndAPartIsLaidIntoIt) {
    Open();
    std::vector<uint32_t> whole(60 * 40, 0x00AA0000);
    EXPECT_EQ(Blt(whole, efi::BltOperation::BufferToVideo, 0, 0, 100, 500, 60, 40), Status::Success);
    EXPECT_EQ(Shown(0, 0), 0xAA0000u);
    EXPECT_EQ(Shown(59, 39), 0xAA0000u);

    // A 4 x 3 part, taken from (1, 2) of a buffer 10 pixels wide, lands at (20, 10).
    std::vector<uint32_t> part(10 * 5, 0x000000BB);
    EXPECT_EQ(Blt(part, efi::BltOperation::BufferToVideo, 1, 2, 120, 510, 4, 3, 10 * 4), Status::Success);
    EXPECT_EQ(Shown(20, 10), 0xBBu);
    EXPECT_EQ(Shown(23, 12), 0xBBu);
    EXPECT_EQ(Shown(24, 12), 0xAA0000u);
    EXPECT_EQ(Shown(20, 13), 0xAA0000u);

    // Without a buffer, the window hides.
    EXPECT_EQ(keyboard.output->Blt(keyboard.output, nullptr, efi::BltOperation::BufferToVideo, 0, 0, 0, 0, 1, 1, 0),
              Status::Success);
    Settle();
    EXPECT_NE(Shown(0, 0), 0xAA0000u);
}

TEST_F(KeyboardBridge, APartDrawnIntoAFreshFrameRedrawsThePageBehindIt) {
    constexpr PageRow kPage[] = {
        {.control = GuiControlType::Page, .box = kFullScreen},
        {.control = GuiControlType::StateImage, .box = kFullScreen},
    };
    ItemNode& page = BuildPage(kPage);
    const ScopedValue current(CurrentPage, WeakNode(page));
    ItemNode& background = *page.Children().front();
    Open();
    std::vector<uint32_t> part(4 * 3, 0x000000BB);

    background.level = UpdateLevel::None;
    Blt(part, efi::BltOperation::BufferToVideo, 0, 0, 120, 510, 4, 3);
    EXPECT_EQ(background.level, UpdateLevel::None);  // laid into the frame that is shown

    keyboard.width = 80;  // the frame shown no longer fits
    Blt(part, efi::BltOperation::BufferToVideo, 0, 0, 120, 510, 4, 3);
    EXPECT_EQ(background.level, UpdateLevel::State);
    EXPECT_EQ(Shown(20, 10), 0xBBu);
    FreeItemTree(&page);
}

TEST_F(KeyboardBridge, ItsWindowIsDroppedWithinTheScreenOnlyWhenTheScreensSizeIsKnown) {
    Open();
    firmware.Drag(110, 497, 1010, 497);
    Settle();
    EXPECT_EQ(keyboard.top, 500u);
    EXPECT_LT(keyboard.left, 1024u - keyboard.width);
    EXPECT_GT(keyboard.left, 900u);

    // Past the right edge, and also above the top.
    const uint32_t before = keyboard.left;
    CView& screen = *GetGuiRoot().GetScreenRootView();
    const int screenWidth = screen.GetWidth(), screenHeight = screen.GetHeight();
    screen.SetWidth(0);
    screen.SetHeight(0);
    firmware.Drag(before + 10, 497, 1020, 100);
    Settle();
    screen.SetWidth(screenWidth);
    screen.SetHeight(screenHeight);
    EXPECT_EQ(keyboard.left, 1010u);
    EXPECT_EQ(keyboard.top, 103u);
}

// A transfer that reaches past the keyboard's picture on any side changes only what lies on it.
TEST_F(KeyboardBridge, ATransferIsCutToTheKeyboardsPicture) {
    Open();
    std::vector<uint32_t> background(60 * 40, 0x00111111);
    Blt(background, efi::BltOperation::BufferToVideo, 0, 0, 100, 500, 60, 40);

    std::vector<uint32_t> large(80 * 60, 0x0000CC00);
    EXPECT_EQ(Blt(large, efi::BltOperation::BufferToVideo, 0, 0, 90, 490, 80, 60), Status::Success);
    EXPECT_EQ(Shown(0, 0), 0xCC00u);
    EXPECT_EQ(Shown(59, 39), 0xCC00u);
    EXPECT_EQ(PixelAt(99, 520) & 0x00FFFFFF, PixelAt(98, 520) & 0x00FFFFFF);  // the frame around is untouched

    // Starting above and left of the keyboard, the part inside begins with the buffer's 11th column and row.
    std::vector<uint32_t> marked(20 * 20, 0x00000001);
    marked[10 * 20 + 10] = 0x00FF00FF;
    Blt(marked, efi::BltOperation::BufferToVideo, 0, 0, 90, 490, 20, 20);
    EXPECT_EQ(Shown(0, 0), 0xFF00FFu);
    EXPECT_EQ(Shown(9, 9), 0x000001u);
    EXPECT_EQ(Shown(10, 10), 0xCC00u);

    // Far outside, and reading back: only the pixels that lie on the picture are written into the buffer.
    EXPECT_EQ(Blt(marked, efi::BltOperation::BufferToVideo, 0, 0, 2000, 2000, 20, 20), Status::Success);
    std::vector<uint32_t> read(20 * 20, 0x00777777);
    EXPECT_EQ(Blt(read, efi::BltOperation::VideoToBuffer, 150, 530, 0, 0, 20, 20), Status::Success);
    EXPECT_EQ(read[0] & 0x00FFFFFF, 0xCC00u);
    EXPECT_EQ(read[9 * 20 + 9] & 0x00FFFFFF, 0xCC00u);
    EXPECT_EQ(read[9 * 20 + 10], 0x00777777u);
    EXPECT_EQ(read[10 * 20 + 0], 0x00777777u);
}

}  // namespace
}  // namespace ovani::test
