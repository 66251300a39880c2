/*
 * Stands between the keyboard driver and the GUI, with the shared state in the one `bridge`.
 * `AttachOnScreenKeyboard` fills it and must succeed before the keyboard can be shown. From then
 * on the keyboard's transfers arrive in `KeyboardBlt` and its pointer reads in `FilteredPointer`,
 * while the GUI calls in through the functions that `BindOnScreenKeyboard` hands out. The window
 * can vanish while the keyboard stays attached, so `bridge.keyboard` and `Window()` are tested
 * separately. `ReleaseOnScreenKeyboard` undoes the attachment and clears the state.
 */
#include "setupui/keyboard/keyboard_bridge.h"

#include <algorithm>
#include <vector>

#include "gui/controls/console_window.h"
#include "gui/controls/edit_box.h"
#include "gui/core/gui_root.h"
#include "gui/core/pointer_dispatcher.h"
#include "gui/view/weak_view.h"
#include "include/protocols/board_mouse.h"
#include "include/protocols/on_screen_keyboard.h"
#include "platform/base/protocols.h"
#include "platform/uefi/graphics_output.h"
#include "setupui/session/features.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/item_node.h"
#include "setupui/tree/page_switch.h"

namespace ovani {
namespace {

constexpr uint32_t kLayoutEditingEnded = 0;
constexpr uint32_t kLayoutDecimal = 1;
constexpr uint32_t kLayoutText = 3;           // also for hexadecimal numbers
constexpr int64_t kLargestCoordinate = 4096;  // caps what the keyboard reports and asks for

struct Bridge {
    OnScreenKeyboardProtocol* keyboard = nullptr;
    efi::GraphicsOutputProtocol* screen = nullptr;
    BoardMouseProtocol* mouse = nullptr;
    // The keyboard is given the addresses of this table and the next, so both have to stay in
    // place until `ReleaseOnScreenKeyboard` has withdrawn them.
    efi::GraphicsOutputProtocol output{};  // what the keyboard draws through
    BoardMouseProtocol pointer{};          // what the keyboard reads
    CConsoleWindow* window = nullptr;      // valid while its view lives
    WeakView windowView;
    bool toggled = false;  // shown by the user's toggle
    bool editing = false;  // shown because an edit box opened it
};

Bridge bridge;

// The raw pointer stays set after the view is gone, so it is handed out only once the weak view
// has been tested.
CConsoleWindow* Window() { return bridge.windowView ? bridge.window : nullptr; }

struct KeyboardRect {
    int64_t left = 0;
    int64_t top = 0;
    int64_t width = 0;
    int64_t height = 0;

    // The edges themselves are not inside.
    bool HasStrictlyInside(int64_t x, int64_t y) const {
        // With left 100 and width 50, x counts from 101 to 149; a zero size holds no point.
        return x > left && x < left + width && y > top && y < top + height;
    }
};

// Keeps the sums and products below far from overflow, and a frame to at most 4096 * 4096 =
// 16,777,216 pixels.
int64_t Capped(size_t value) { return static_cast<int64_t>(std::min<size_t>(value, kLargestCoordinate)); }

KeyboardRect ReadKeyboardRect() {
    OnScreenKeyboardProtocol& keyboard = *bridge.keyboard;
    uint32_t top = 0, left = 0, width = 0, height = 0;
    // GetPosition fills top before left, whereas the result lists left first. A size that is not
    // written stays 0 and so holds no point.
    keyboard.GetPosition(&keyboard, 0, &top, &left);
    keyboard.GetSize(&keyboard, &width, &height);
    return {Capped(left), Capped(top), Capped(width), Capped(height)};
}

bool PointIsKeyboards(int64_t x, int64_t y) {
    const CConsoleWindow* window = Window();
    return IsOnScreenKeyboardVisible() && window && !window->IsBeingDragged() &&
           ReadKeyboardRect().HasStrictlyInside(x, y);
}

// The keyboard's copy of the pointer reports only while the pointer is over the keyboard.
Status FilteredPointer(int32_t* x, int32_t* y, MouseButton* button) {
    if (!bridge.keyboard) return Status::Success;
    if (!IsOnScreenKeyboardVisible()) return Status::Unsupported;
    int32_t realX = 0, realY = 0;
    const Status found = bridge.mouse->GetPosition(bridge.mouse, &realX, &realY);
    if (Succeeded(found) && PointIsKeyboards(realX, realY)) {
        // The wrappers pass either both coordinates or the button, so without a button x and y are
        // not null.
        if (!button) {
            *x = realX;
            *y = realY;
            return found;
        }
        return bridge.mouse->GetButton(bridge.mouse, button);
    }
    // Reached when the pointer is elsewhere or its position cannot be read: the outputs are
    // cleared so that no earlier position or press is taken for a new one.
    if (x) *x = 0;
    if (y) *y = 0;
    if (button) *button = MouseButton::None;
    return Status::NotReady;
}

Status FilteredPointerGetPosition(BoardMouseProtocol*, int32_t* x, int32_t* y) {
    if (!x || !y) return Status::InvalidParameter;
    return FilteredPointer(x, y, nullptr);
}

Status FilteredPointerGetState(BoardMouseProtocol*, MouseButton* button) {
    if (!button) return Status::InvalidParameter;
    return FilteredPointer(nullptr, nullptr, button);
}

Status KeyboardQueryMode(efi::GraphicsOutputProtocol*, uint32_t mode, size_t* sizeOfInfo,
                         efi::GraphicsModeInformation** info) {
    // The first parameter is our own table; the real protocol has to be given its own pointer.
    return bridge.screen->QueryMode(bridge.screen, mode, sizeOfInfo, info);
}

Status KeyboardSetMode(efi::GraphicsOutputProtocol*, uint32_t mode) {
    return bridge.screen->SetMode(bridge.screen, mode);
}

// One axis of a block transfer, cut to the keyboard's picture: the request's first `skip` pixels lie outside it,
// the next `count` land at `at` in the picture, and the rest lie outside again.
struct Cut {
    int64_t skip = 0;
    int64_t count = 0;
    int64_t at = 0;
};

Cut CutToPicture(int64_t screenStart, int64_t length, int64_t keyboardStart, int64_t pictureLength) {
    // A request from 90 over 50 pixels, against a picture of 30 at 100, has relative -10, first 0
    // and end min(40, 30) = 30, so 10 are skipped and 30 land at 0. The same request from 110
    // skips none and puts 20 at 10. Without an overlap the count is 0 and the copy loops do
    // nothing.
    const int64_t relative = screenStart - keyboardStart;
    const int64_t first = std::max<int64_t>(relative, 0);
    const int64_t end = std::min(relative + length, pictureLength);
    if (end <= first) return {};
    return {first - relative, end - first, first};
}

struct BltRequest {
    efi::BltPixel* buffer;
    int64_t bufferX, bufferY;  // in the caller's buffer
    int64_t screenX, screenY;  // on the screen, which the keyboard's picture stands in for
    int64_t width, height;
    int64_t pitch;  // of the caller's buffer, in pixels
};

BltRequest MakeRequest(efi::BltPixel* buffer, size_t bufferX, size_t bufferY, size_t screenX, size_t screenY,
                       size_t width, size_t height, size_t delta) {
    // `delta` is in bytes, so 3200 gives 800 pixels of 4 bytes; 0 means that the buffer's rows are
    // as long as the transfer is wide.
    const int64_t pitch = Capped(delta != 0 ? delta / sizeof(efi::BltPixel) : width);
    return {buffer,          Capped(bufferX), Capped(bufferY), Capped(screenX),
            Capped(screenY), Capped(width),   Capped(height),  pitch};
}

kit2d::Pixel* BufferPixel(const BltRequest& request, int64_t x, int64_t y) {
    // With a pitch of 800 and the block at 5, 2 in the buffer, its point 3, 1 is pixel 3 * 800 + 5
    // + 3 = 2408.
    return reinterpret_cast<kit2d::Pixel*>(request.buffer) + (request.bufferY + y) * request.pitch + request.bufferX +
           x;
}

void BltKeyboardWindowToBuffer(const BltRequest& request, const KeyboardRect& keyboard, const kit2d::Bitmap& frame) {
    // Cut to the frame's own size, not to the size the keyboard reports now, since the frame is
    // what gets indexed. Pixels of the request outside the picture stay as they were in the
    // caller's buffer.
    const Cut columns = CutToPicture(request.screenX, request.width, keyboard.left, frame.Width());
    const Cut rows = CutToPicture(request.screenY, request.height, keyboard.top, frame.Height());
    for (int64_t row = 0; row < rows.count; ++row) {
        const kit2d::Pixel* from = frame.Row(static_cast<int>(rows.at + row)) + columns.at;
        std::copy_n(from, columns.count, BufferPixel(request, columns.skip, rows.skip + row));
    }
}

// The picture behind the page, which a state refresh redraws whole, and with it what a new frame of the keyboard no
// longer covers.
void RefreshPageBackground() {
    ItemNode* page = CurrentPage;
    if (!page) return;
    const auto& children = page->Children();
    const auto background = std::find_if(children.begin(), children.end(), [](const auto& child) {
        return child->controlType == GuiControlType::StateImage;
    });
    if (background != children.end()) (*background)->Raise(UpdateLevel::State);
}

void BltBufferToKeyboardWindow(const BltRequest& request, const KeyboardRect& keyboard, CConsoleWindow& window) {
    const size_t width = static_cast<size_t>(keyboard.width);
    std::vector<kit2d::Pixel> frame(width * keyboard.height, 0);
    // A request of the keyboard's full size replaces the picture; any other is laid over the
    // picture shown, provided that one still has the keyboard's size. Otherwise the remainder
    // stays 0 and the page's background is redrawn.
    const bool whole = request.width == keyboard.width && request.height == keyboard.height;
    const kit2d::Bitmap* shown = window.GetPicture();
    if (!whole) {
        if (shown && shown->Width() == keyboard.width && shown->Height() == keyboard.height) {
            std::copy(shown->Pixels().begin(), shown->Pixels().end(), frame.begin());
        } else {
            RefreshPageBackground();
        }
    }
    const Cut columns = CutToPicture(request.screenX, request.width, keyboard.left, keyboard.width);
    const Cut rows = CutToPicture(request.screenY, request.height, keyboard.top, keyboard.height);
    for (int64_t row = 0; row < rows.count; ++row) {
        const kit2d::Pixel* from = BufferPixel(request, columns.skip, rows.skip + row);
        std::copy_n(from, columns.count, frame.data() + (rows.at + row) * width + columns.at);
    }
    window.UpdateConsoleWindow(frame);
}

Status KeyboardBlt(efi::GraphicsOutputProtocol*, efi::BltPixel* buffer, efi::BltOperation operation, size_t sourceX,
                   size_t sourceY, size_t destinationX, size_t destinationY, size_t width, size_t height,
                   size_t delta) {
    CConsoleWindow* window = Window();
    if (!window || !bridge.keyboard) return Status::NotFound;
    switch (operation) {
        case efi::BltOperation::VideoToBuffer: {
            const kit2d::Bitmap* frame = window->GetPicture();
            if (!frame) return Status::NotFound;
            if (!buffer) return Status::InvalidParameter;
            // Reading takes the source as the screen position and the destination as the buffer
            // position; writing, below, swaps the two pairs.
            const BltRequest request =
                MakeRequest(buffer, destinationX, destinationY, sourceX, sourceY, width, height, delta);
            BltKeyboardWindowToBuffer(request, ReadKeyboardRect(), *frame);
            return Status::Success;
        }
        case efi::BltOperation::BufferToVideo:
            // A write without a buffer takes the window off the page, and the next one with a
            // buffer brings it back.
            if (!buffer) {
                window->GetView()->SetVisible(false);
                return Status::Success;
            }
            window->GetView()->SetVisible(true);
            BltBufferToKeyboardWindow(
                MakeRequest(buffer, sourceX, sourceY, destinationX, destinationY, width, height, delta),
                ReadKeyboardRect(), *window);
            return Status::Success;
        // Fills and copies within the screen report success and draw nothing.
        default:
            return Status::Success;
    }
}

void RaiseKeyboardWindow() {
    if (CConsoleWindow* window = Window()) window->GetView()->BringToFront();
}

void HideKeyboard() {
    // Needs an attached keyboard, which both callers have made sure of; the window may already be
    // gone.
    bridge.keyboard->Hide(bridge.keyboard);
    if (CConsoleWindow* window = Window()) {
        window->GetView()->SendToBack();
        window->GetView()->SetVisible(false);
    }
}

// So that an edit box does not close the keyboard when its window's frame is pressed or dragged.
bool KeyboardWindowHoldsPointer() {
    CConsoleWindow* window = Window();
    if (!window) return false;
    const CView* hovered = GetPointerDispatcher().GetHoveredView();
    return window->IsBeingDragged() || (hovered && hovered->IsWithin(window->GetView()));
}

void LocateKeyboardWindow() {
    CView* desktop = GetGuiRoot().GetDesktopView();
    if (!desktop) return;
    auto* window = CreateWidget<CConsoleWindow>(desktop, bridge.keyboard);
    window->GetView()->SetBackgroundColor(theme::kAccentFill);
    window->GetView()->SetVisible(false);
    bridge.window = window;
    bridge.windowView = window->GetView();
}

}  // namespace

Status AttachOnScreenKeyboard() {
    if (!bridge.keyboard) {
        auto* keyboard = LocateProtocol<OnScreenKeyboardProtocol>();
        auto* screen = LocateProtocol<efi::GraphicsOutputProtocol>();
        auto* mouse = LocateProtocol<BoardMouseProtocol>();
        // Nothing is stored until all three are found, so a later call can try again from the
        // start.
        if (!keyboard || !screen || !mouse) return Status::NotFound;
        bridge.keyboard = keyboard;
        bridge.screen = screen;
        bridge.mouse = mouse;
        bridge.output = {KeyboardQueryMode, KeyboardSetMode, KeyboardBlt, screen->mode};
        // The copy keeps the platform's other members; only the two reads are replaced.
        bridge.pointer = *mouse;
        bridge.pointer.GetPosition = FilteredPointerGetPosition;
        bridge.pointer.GetButton = FilteredPointerGetState;
        // Our pointer and output go in before Start. A transfer during Start ends with NotFound,
        // as the window is made only afterwards.
        keyboard->SetPointer(keyboard, &bridge.pointer);
        keyboard->RegisterGraphics(keyboard, &bridge.output, 1);
        keyboard->Start(keyboard);
    }
    // With the keyboard already attached, the call comes straight here and makes a new window if
    // the GUI has dropped the old one.
    if (!Window()) LocateKeyboardWindow();
    if (Window()) return Status::Success;

    // Clearing the field first lets the next call attach afresh.
    OnScreenKeyboardProtocol* keyboard = std::exchange(bridge.keyboard, nullptr);
    keyboard->Hide(keyboard);
    keyboard->Stop(keyboard);
    keyboard->RegisterGraphics(keyboard, nullptr, 0);
    return Status::NotFound;
}

void ShowKeyboardWindow() {
    CConsoleWindow* window = Window();
    if (!window || !bridge.keyboard) return;
    bridge.keyboard->Show(bridge.keyboard);
    window->GetView()->SetVisible(true);
    window->UpdateConsoleWindow();
}

Status ToggleOnScreenKeyboard() {
    RETURN_IF_FAILED(AttachOnScreenKeyboard());
    if (IsOnScreenKeyboardVisible()) {
        HideKeyboard();
        bridge.toggled = false;
    } else {
        ShowKeyboardWindow();
        RaiseKeyboardWindow();
        bridge.toggled = true;
    }
    return Status::Success;
}

void OpenOnScreenKeyboard(KeyboardLayout layout) {
    if (Failed(AttachOnScreenKeyboard())) return;
    // Decimal has a layout of its own; every other kind gets the text layout.
    bridge.keyboard->SetLayout(bridge.keyboard, layout == KeyboardLayout::Decimal ? kLayoutDecimal : kLayoutText);
    // A keyboard that the user called up is not claimed for editing: toggle, open, close leaves it
    // on the screen.
    if (bridge.toggled) {
        RaiseKeyboardWindow();
        bridge.editing = false;
        return;
    }
    if (!IsOnScreenKeyboardVisible()) ShowKeyboardWindow();
    RaiseKeyboardWindow();
    bridge.editing = true;
}

void CloseOnScreenKeyboard() {
    if (!bridge.keyboard) return;
    // The exchange keeps a second close from hiding the keyboard again.
    if (std::exchange(bridge.editing, false)) HideKeyboard();
    bridge.keyboard->SetLayout(bridge.keyboard, kLayoutEditingEnded);
}

bool IsOnScreenKeyboardVisible() { return bridge.keyboard && bridge.keyboard->visible != 0; }

bool RouteKeyboardPointer(int x, int y) {
    if (!bridge.keyboard) return false;
    const bool keyboards = PointIsKeyboards(x, y);
    bridge.keyboard->SetPointer(bridge.keyboard, keyboards ? &bridge.pointer : nullptr);
    return keyboards;
}

void ReleaseOnScreenKeyboard() {
    // The field is emptied first, so that a transfer during Hide or Stop gets NotFound. The reset
    // of `bridge` must come last: our mode functions use `bridge.screen` for as long as the
    // keyboard can call them.
    if (OnScreenKeyboardProtocol* keyboard = std::exchange(bridge.keyboard, nullptr)) {
        keyboard->Hide(keyboard);
        keyboard->Stop(keyboard);
        keyboard->SetPointer(keyboard, nullptr);
        keyboard->RegisterGraphics(keyboard, nullptr, 0);
    }
    bridge = {};
}

void BindOnScreenKeyboard(SetupFeatures& features) {
    features.isKeyboardOpen = IsOnScreenKeyboardVisible;
    features.toggleKeyboard = +[] { static_cast<void>(ToggleOnScreenKeyboard()); };
    features.raiseKeyboard = RaiseKeyboardWindow;
    features.openKeyboard = OpenOnScreenKeyboard;
    features.closeKeyboard = CloseOnScreenKeyboard;
    features.keyboardHoldsPointer = KeyboardWindowHoldsPointer;
    features.routeKeyboardPointer = RouteKeyboardPointer;
    features.closing.push_back(ReleaseOnScreenKeyboard);
}

}  // namespace ovani
