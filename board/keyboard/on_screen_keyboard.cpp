#include "board/keyboard/on_screen_keyboard.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "board/keyboard/key_layout.h"
#include "include/protocols/board_mouse.h"
#include "include/protocols/on_screen_keyboard.h"
#include "platform/base/debug.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/hii_font.h"
#include "platform/uefi/simple_text_input.h"

namespace ovani::board {
namespace {

// The colours of the setup's dark theme, so that the keyboard looks like a part of it.
constexpr uint32_t kPanel = 0xFF101923;
constexpr uint32_t kKeyFace = 0xFF1D2C3B;
constexpr uint32_t kCommandFace = 0xFF16222F;
constexpr uint32_t kKeyEdge = 0xFF566E88;
constexpr uint32_t kPressedFace = 0xFF0B6B7A;
constexpr uint32_t kAccent = 0xFF1CECFE;
constexpr uint32_t kLabel = 0xFFDFE7EE;

constexpr int kGlyphScale = 2;
constexpr uint8_t kInkThreshold = 0x40;
constexpr uint32_t kBottomMargin = 24;  // below the keyboard where it first shows
constexpr size_t kMaxPendingKeys = 16;

using Self = OnScreenKeyboardProtocol;

struct Keyboard {
    efi::GraphicsOutputProtocol* output = nullptr;
    BoardMouseProtocol* pointer = nullptr;
    uint32_t layoutNumber = 0;
    bool started = false;
    bool placed = false;
    uint32_t top = 0;
    uint32_t left = 0;
    std::vector<uint32_t> frame;  // the picture, row by row at the layout's width
    const KeyCap* pressed = nullptr;
    bool buttonWasDown = false;
    bool shift = false;
    std::deque<KeyRecord> typed;

    const KeyLayout& Layout() const { return LayoutFor(layoutNumber); }
};

Keyboard keyboard;
Self protocol{};

void FillRect(int x, int y, int width, int height, uint32_t color) {
    const KeyLayout& layout = keyboard.Layout();
    for (int row = std::max(y, 0); row < std::min(y + height, layout.height); ++row) {
        for (int column = std::max(x, 0); column < std::min(x + width, layout.width); ++column)
            keyboard.frame[static_cast<size_t>(row) * layout.width + column] = color;
    }
}

// The platform's own font, drawn at twice its size: a dark pixel of the glyph is paper.
void DrawGlyph(char16_t character, int centreX, int centreY, uint32_t color) {
    auto* font = LocateProtocol<efi::HiiFontProtocol>();
    if (!font) return;
    PoolPtr<efi::ImageOutput> image;
    if (Failed(font->GetGlyph(font, character, nullptr, image.Out(), nullptr)) || !image) return;
    const PoolPtr<efi::BltPixel> bitmap(image->bitmap);
    if (!bitmap) return;
    const int left = centreX - image->width * kGlyphScale / 2;
    const int top = centreY - image->height * kGlyphScale / 2;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const efi::BltPixel pixel = bitmap.Get()[y * image->width + x];
            if (std::max({pixel.red, pixel.green, pixel.blue}) < kInkThreshold) continue;
            FillRect(left + x * kGlyphScale, top + y * kGlyphScale, kGlyphScale, kGlyphScale, color);
        }
    }
}

// The three command keys carry small drawn arrows: left for Backspace, a bent one for Enter, up for Shift.
void DrawLeftArrow(int x, int y, uint32_t color) {
    FillRect(x - 6, y - 1, 16, 3, color);
    for (int i = 0; i < 7; ++i) FillRect(x - 12 + i, y - i, 1, 2 * i + 1, color);
}

void DrawEnterArrow(int x, int y, uint32_t color) {
    FillRect(x + 8, y - 10, 3, 12, color);
    DrawLeftArrow(x, y, color);
    FillRect(x - 6, y - 1, 17, 3, color);
}

void DrawUpArrow(int x, int y, uint32_t color) {
    for (int i = 0; i < 8; ++i) FillRect(x - i, y - 9 + i, 2 * i + 1, 1, color);
    FillRect(x - 3, y - 1, 7, 10, color);
}

void DrawKey(const KeyCap& key) {
    const bool pressed = &key == keyboard.pressed;
    const bool command = key.kind != KeyKind::Character;
    const bool lit = pressed || (key.kind == KeyKind::Shift && keyboard.shift);
    FillRect(key.x, key.y, key.width, key.height, lit ? kAccent : kKeyEdge);
    FillRect(key.x + 1, key.y + 1, key.width - 2, key.height - 2,
             pressed   ? kPressedFace
             : command ? kCommandFace
                       : kKeyFace);

    const int x = key.x + key.width / 2;
    const int y = key.y + key.height / 2;
    const uint32_t ink = lit ? kAccent : kLabel;
    switch (key.kind) {
        case KeyKind::Character:
            return DrawGlyph(keyboard.shift ? key.shifted : key.normal, x, y, kLabel);
        case KeyKind::Space:
            return FillRect(x - 30, y + 6, 60, 2, kKeyEdge);
        case KeyKind::Backspace:
            return DrawLeftArrow(x, y, ink);
        case KeyKind::Enter:
            return DrawEnterArrow(x, y, ink);
        case KeyKind::Shift:
            return DrawUpArrow(x, y, ink);
    }
}

void Render() {
    const KeyLayout& layout = keyboard.Layout();
    keyboard.frame.assign(static_cast<size_t>(layout.width) * layout.height, kPanel);
    for (const KeyCap& key : layout.keys) DrawKey(key);
}

// Sends a part of the picture to the graphics output, cut to the screen as a real one would demand.
void Present(int x, int y, int width, int height) {
    if (!protocol.visible || !keyboard.output) return;
    const KeyLayout& layout = keyboard.Layout();
    int screenWidth = INT32_MAX, screenHeight = INT32_MAX;
    if (const efi::GraphicsOutputMode* mode = keyboard.output->mode; mode && mode->info) {
        screenWidth = static_cast<int>(mode->info->horizontalResolution);
        screenHeight = static_cast<int>(mode->info->verticalResolution);
    }
    width = std::min({width, layout.width - x, screenWidth - static_cast<int>(keyboard.left) - x});
    height = std::min({height, layout.height - y, screenHeight - static_cast<int>(keyboard.top) - y});
    if (width <= 0 || height <= 0) return;
    keyboard.output->Blt(keyboard.output, reinterpret_cast<efi::BltPixel*>(keyboard.frame.data()),
                         efi::BltOperation::BufferToVideo, x, y, keyboard.left + x, keyboard.top + y, width, height,
                         layout.width * sizeof(uint32_t));
}

void PresentAll() { Present(0, 0, keyboard.Layout().width, keyboard.Layout().height); }

void PresentKey(const KeyCap* key) {
    if (!key) return;
    DrawKey(*key);
    Present(key->x, key->y, key->width, key->height);
}

// Places a keyboard that nobody has placed in the middle, near the bottom of the screen.
void PlaceOnScreen() {
    const efi::GraphicsOutputMode* mode = keyboard.output ? keyboard.output->mode : nullptr;
    if (keyboard.placed || !mode || !mode->info) return;
    const KeyLayout& layout = keyboard.Layout();
    const auto centred = [](uint32_t screen, uint32_t size, uint32_t margin) {
        return screen > size + margin ? screen - size - margin : 0;
    };
    keyboard.left = centred(mode->info->horizontalResolution, layout.width, 0) / 2;
    keyboard.top = centred(mode->info->verticalResolution, layout.height, kBottomMargin);
    keyboard.placed = true;
}

// What the machine tests wait for. What is typed is never logged: it may be a password.
void LogPlace(const char* what) {
    DebugPrint("board: keyboard %a at %u,%u, %ux%u\n", what, keyboard.left, keyboard.top, keyboard.Layout().width,
               keyboard.Layout().height);
}

void CancelPress() {
    const KeyCap* pressed = std::exchange(keyboard.pressed, nullptr);
    keyboard.buttonWasDown = false;
    PresentKey(pressed);
}

void Type(char16_t character) {
    if (keyboard.typed.size() < kMaxPendingKeys) keyboard.typed.push_back({.unicodeChar = character});
}

void Activate(const KeyCap& key) {
    switch (key.kind) {
        case KeyKind::Character:
        case KeyKind::Space:
            Type(keyboard.shift ? key.shifted : key.normal);
            break;
        case KeyKind::Backspace:
            Type(efi::kCharBackspace);
            break;
        case KeyKind::Enter:
            Type(efi::kCharCarriageReturn);
            break;
        case KeyKind::Shift:
            keyboard.shift = !keyboard.shift;
            Render();
            return PresentAll();
    }
    // Shift holds for one character, as a finger on it would.
    if (keyboard.shift && key.kind == KeyKind::Character) {
        keyboard.shift = false;
        Render();
        PresentAll();
    }
}

// A key is typed when the button goes up on the key on which it went down.
void ReadPointer() {
    if (!protocol.visible || !keyboard.pointer) return;
    BoardMouseProtocol& pointer = *keyboard.pointer;
    int32_t x = 0, y = 0;
    MouseButton button = MouseButton::None;
    if (Failed(pointer.GetPosition(&pointer, &x, &y)) || Failed(pointer.GetButton(&pointer, &button)))
        return CancelPress();
    const KeyCap* under =
        KeyAt(keyboard.Layout(), x - static_cast<int32_t>(keyboard.left), y - static_cast<int32_t>(keyboard.top));
    const bool down = button == MouseButton::Primary;
    if (down && !keyboard.buttonWasDown) {
        keyboard.pressed = under;
        PresentKey(under);
    } else if (!down && keyboard.buttonWasDown) {
        const KeyCap* pressed = std::exchange(keyboard.pressed, nullptr);
        PresentKey(pressed);
        if (pressed && pressed == under) Activate(*pressed);
    }
    keyboard.buttonWasDown = down;
}

Status Start(Self*) {
    keyboard.started = true;
    return Status::Success;
}

Status Show(Self*) {
    if (!keyboard.started) return Status::NotReady;
    PlaceOnScreen();
    protocol.visible = 1;
    Render();
    PresentAll();
    LogPlace("shown");
    return Status::Success;
}

Status Hide(Self*) {
    if (protocol.visible) DebugPrint("board: keyboard hidden\n");
    protocol.visible = 0;
    keyboard.pressed = nullptr;
    keyboard.buttonWasDown = false;
    return Status::Success;
}

Status SetLayout(Self*, uint32_t layout) {
    if (layout == keyboard.layoutNumber) return Status::Success;
    keyboard.layoutNumber = layout;
    keyboard.pressed = nullptr;
    keyboard.shift = false;
    Render();
    PresentAll();
    if (protocol.visible) LogPlace("changed");
    return Status::Success;
}

Status GetSize(Self*, uint32_t* width, uint32_t* height) {
    if (!width || !height) return Status::InvalidParameter;
    *width = keyboard.Layout().width;
    *height = keyboard.Layout().height;
    return Status::Success;
}

Status SetPosition(Self*, uint32_t, uint32_t top, uint32_t left) {
    keyboard.top = top;
    keyboard.left = left;
    keyboard.placed = true;
    PresentAll();
    LogPlace("moved");
    return Status::Success;
}

Status GetPosition(Self*, uint32_t, uint32_t* top, uint32_t* left) {
    if (!top || !left) return Status::InvalidParameter;
    *top = keyboard.top;
    *left = keyboard.left;
    return Status::Success;
}

Status SetPointer(Self*, BoardMouseProtocol* pointer) {
    keyboard.pointer = pointer;
    if (!pointer && keyboard.pressed) CancelPress();
    return Status::Success;
}

Status Stop(Self*) {
    Hide(&protocol);
    keyboard.started = false;
    keyboard.typed.clear();
    keyboard.frame = {};
    return Status::Success;
}

Status RegisterGraphics(Self*, efi::GraphicsOutputProtocol* output, size_t count) {
    keyboard.output = count != 0 ? output : nullptr;
    return Status::Success;
}

Status CopyFrame(Self*, void** buffer) {
    if (!buffer) return Status::InvalidParameter;
    if (keyboard.frame.empty()) Render();
    const size_t bytes = keyboard.frame.size() * sizeof(uint32_t);
    if (!*buffer) *buffer = AllocatePool(bytes);
    if (!*buffer) return Status::OutOfResources;
    std::copy(keyboard.frame.begin(), keyboard.frame.end(), static_cast<uint32_t*>(*buffer));
    return Status::Success;
}

}  // namespace

Status InstallOnScreenKeyboard() {
    keyboard = {};
    protocol = {.Start = Start,
                .Show = Show,
                .Hide = Hide,
                .SetLayout = SetLayout,
                .GetSize = GetSize,
                .SetPosition = SetPosition,
                .GetPosition = GetPosition,
                .SetPointer = SetPointer,
                .Stop = Stop,
                .RegisterGraphics = RegisterGraphics,
                .CopyFrame = CopyFrame};
    return InstallProtocol(protocol);
}

std::optional<KeyRecord> TakeOnScreenKey() {
    ReadPointer();
    if (keyboard.typed.empty()) return std::nullopt;
    const KeyRecord key = keyboard.typed.front();
    keyboard.typed.pop_front();
    return key;
}

}  // namespace ovani::board
