#include "post/screen/post_screen.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/hooks.h"
#include "engine/hii/glyphs.h"
#include "engine/hii/languages.h"
#include "engine/hii/protocols.h"
#include "engine/hii/strings.h"
#include "engine/post_state.h"
#include "engine/text/layout.h"
#include "engine/text/screen.h"
#include "include/protocols/board_mouse.h"
#include "include/protocols/firmware_version.h"
#include "platform/base/debug.h"
#include "platform/base/events.h"
#include "platform/base/format.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/uefi/console_control.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/simple_text_input.h"
#include "platform/uefi/simple_text_output.h"
#include "post/boot/hot_keys.h"
#include "post/flow/flow_state.h"
#include "post/screen/boot_graphics_table.h"
#include "post/screen/logo.h"
#include "post/screen/post_display.h"
#include "post/security/passwords.h"
#include "strings/engine.h"

namespace ovani {
namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 19;
constexpr uint64_t kHotKeyPollMilliseconds = 500;

enum ConsoleBit : uint32_t {
    kGraphicsBit = 0x01,
    kConsoleControlBit = 0x02,
    kTextInputBit = 0x04,
    kTextOutputBit = 0x08,
    kMouseBit = 0x10,
};
constexpr uint32_t kSignOnBits = kGraphicsBit | kConsoleControlBit | kTextInputBit | kTextOutputBit;

struct ConsoleDevice {
    uint32_t bit;
    Guid protocol;
    bool needsDevicePath;
    Event notify;
};

std::array<ConsoleDevice, 5> consoleDevices{{
    {kGraphicsBit, efi::GraphicsOutputProtocol::kGuid, true, {}},
    {kConsoleControlBit, efi::ConsoleControlProtocol::kGuid, false, {}},
    {kTextInputBit, efi::SimpleTextInputProtocol::kGuid, false, {}},
    {kTextOutputBit, efi::SimpleTextOutputProtocol::kGuid, false, {}},
    {kMouseBit, BoardMouseProtocol::kGuid, false, {}},
}};
Event graphicsNotify;
Event hotKeyPoll;

// The scrolling area of POST messages on the text screen.
struct MessageArea {
    int top = 0;
    int left = 0;
    int cursorRow = 0;
    int cursorColumn = 0;
    bool active = false;
    int rowLimit = kFallbackScreenRows;
    int columnLimit = kFallbackScreenColumns;

    int LastRow() const { return std::min(rowLimit, ScreenRows()) - 1; }
    int RightEdge() const { return std::min(columnLimit, ScreenColumns()); }
};
MessageArea messages;

struct ProgressBar {
    uint64_t x = 0;
    uint64_t y = 0;
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t step = 0;
    uint64_t position = 0;
    bool drawingAllowed = false;
    bool setUp = false;
};
ProgressBar progress;
constexpr efi::BltPixel kProgressColor{0xC0, 0xC0, 0xC0, 0};

efi::SimpleTextOutputProtocol* ConsoleOut() { return HasServices() ? System().conOut : nullptr; }

struct TextMode {
    int columns = kFallbackScreenColumns;
    int rows = kFallbackScreenRows;
};

TextMode QueryTextMode() {
    efi::SimpleTextOutputProtocol* out = ConsoleOut();
    size_t columns = 0;
    size_t rows = 0;
    if (!out || !out->mode || Failed(out->QueryMode(out, out->mode->mode, &columns, &rows))) return {};
    return {static_cast<int>(columns), static_cast<int>(rows)};
}

void OnConsoleDevice(ConsoleDevice& device) {
    if (CurrentPostState() >= PostState::SetupEntered) return;
    efi::Handle handle = device.notify.NextNewHandle();
    while (handle && device.needsDevicePath && !HasProtocol(handle, efi::DevicePath::kGuid)) {
        handle = device.notify.NextNewHandle();
    }
    PostDisplayState& display = PostDisplay();
    if (display.consoleReadiness & device.bit) return;
    // Another driver may have taken over the console input; the table's handles stay as they are.
    if (device.bit == kTextInputBit && !System().conIn) return;
    const bool present = device.bit == kGraphicsBit ? PostGraphics() != nullptr : !HandlesWith(device.protocol).empty();
    if (!handle && !present) return;
    display.consoleReadiness |= device.bit;
    if ((display.consoleReadiness & kSignOnBits) == kSignOnBits && System().conIn && !display.signOnDone) {
        EnsureSignOn();
        RebuildKeyList();
    }
}

void AdoptTextMode() {
    const TextMode mode = QueryTextMode();
    if (ScreenColumns() > mode.columns && ScreenRows() > mode.rows) {
        ScreenSetSize(mode.columns, mode.rows);
    } else if (ScreenColumns() < mode.columns && ScreenRows() < mode.rows && LogoScreen() == QuietBoot::TextScreen) {
        static_cast<void>(ScreenSelectTextMode());
    }
}

void CopyRow(ScreenRow& to, const ScreenRow& from, int left, int right) {
    for (int column = left; column < right; ++column) to[column] = from[column];
}

void BlankRow(ScreenRow& row, int left, int right) {
    for (int column = left; column < right; ++column) row[column] = ScreenCell{};
}

void ScrollMessages() {
    ScreenBuffer& screen = ScreenWorkingBuffer();
    const int last = messages.LastRow();
    for (int row = messages.top; row < last; ++row) {
        CopyRow(screen[row], screen[row + 1], messages.left, messages.RightEdge());
    }
    if (last >= messages.top) BlankRow(screen[last], messages.left, messages.RightEdge());
    ScreenMarkRowsDirty(messages.top, last);
}

void NextMessageRow(bool raw) {
    ++messages.cursorRow;
    messages.cursorColumn = messages.left;
    if (!raw && messages.cursorRow > messages.LastRow()) {
        ScrollMessages();
        messages.cursorRow = messages.LastRow();
    }
}

void WriteMessageLine(std::u16string_view line, bool raw) {
    ScreenBuffer& screen = ScreenWorkingBuffer();
    const int right = raw ? ScreenColumns() : messages.RightEdge();
    while (!line.empty()) {
        if (messages.cursorRow >= kMaxScreenRows) return;
        const int room = right - messages.cursorColumn;
        const size_t fitting = room > 0 ? CountFittingChars(line, room) : 0;
        for (size_t i = 0; i < fitting; ++i) {
            screen[messages.cursorRow][messages.cursorColumn] = {line[i], PostFlow().messageAttribute};
            messages.cursorColumn += GlyphCells(line[i]);
        }
        ScreenMarkRowsDirty(messages.cursorRow, messages.cursorRow);
        line.remove_prefix(fitting);
        if (!line.empty()) NextMessageRow(raw);
    }
}

void WriteMessage(std::u16string_view text, bool raw) {
    if (!raw && messages.cursorRow > messages.LastRow()) {
        ScrollMessages();
        messages.cursorRow = messages.LastRow();
        messages.cursorColumn = messages.left;
    }
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char16_t c = i < text.size() ? text[i] : u'\0';
        if (c != u'\r' && c != u'\n' && c != u'\0') continue;
        WriteMessageLine(text.substr(start, i - start), raw);
        start = i + 1;
        if (c == u'\0') break;
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
            start = i + 1;
            NextMessageRow(raw);
        } else if (c == u'\r') {
            messages.cursorColumn = messages.left;
        } else {
            NextMessageRow(raw);
        }
    }
    if (raw) {
        messages.cursorColumn %= std::max(ScreenColumns(), 1);
        if (messages.cursorRow > messages.LastRow()) {
            ScrollMessages();
            messages.cursorRow = messages.LastRow();
        }
    } else if (messages.cursorColumn != messages.left) {
        NextMessageRow(raw);
    }
    if (messages.active) ScreenFlush();
}

// The text written before the text screen came moves below the logo, which covers `logoRows` rows.
void OpenMessageArea(int logoRows, std::vector<ScreenRow> written) {
    const int rows = ScreenRows();
    logoRows = std::clamp(logoRows, 0, rows - 1);
    const int kept = std::min<int>(static_cast<int>(written.size()), rows - logoRows);
    ScreenBuffer& screen = ScreenWorkingBuffer();
    const int dropped = static_cast<int>(written.size()) - kept;
    for (int i = 0; i < kept; ++i) screen[logoRows + i] = written[dropped + i];
    messages.top = logoRows;
    messages.cursorRow = std::max(messages.cursorRow - dropped, 0) + logoRows;
    messages.rowLimit = std::min(messages.rowLimit, rows);
    messages.columnLimit = std::min(messages.columnLimit, ScreenColumns());
    messages.active = true;
    ScreenMarkRowsDirty(messages.top, std::min(messages.cursorRow, rows - 1));
    ScreenFlush();
}

std::vector<ScreenRow> WrittenMessages() {
    const int rows = std::min(messages.cursorRow + (messages.cursorColumn > messages.left ? 1 : 0), kMaxScreenRows);
    const ScreenBuffer& screen = ScreenWorkingBuffer();
    return {screen.begin(), screen.begin() + std::max(rows, 0)};
}

int DrawTextScreenLogo() {
    efi::GraphicsOutputProtocol* output = PostGraphics();
    if (!output) return 0;
    const ScreenSize screen = CurrentScreenSize();
    const int64_t x = (int64_t{screen.width} - ScreenColumns() * kGlyphWidth) / 2;
    const int64_t y = (int64_t{screen.height} - ScreenRows() * kGlyphHeight) / 2;
    const auto logo = ReadFvFile(kTextScreenLogoFile);
    MarkBgrtNotDisplayed();
    if (!logo) return 0;
    ScreenSize drawn;
    if (Failed(DrawImage(*logo, static_cast<uint32_t>(Placement::TopLeft), std::max<int64_t>(x, 0),
                         std::max<int64_t>(y, 0), false, &drawn))) {
        return 0;
    }
    return static_cast<int>((drawn.height + kGlyphHeight - 1) / kGlyphHeight);
}

void DrawProgress() {
    efi::GraphicsOutputProtocol* output = PostGraphics();
    if (!output) return;
    efi::BltPixel background{};
    efi::BltPixel bar = kProgressColor;
    const auto fill = [&](efi::BltPixel& color, uint64_t x, uint64_t y, uint64_t width, uint64_t height) {
        if (width && height) output->Blt(output, &color, efi::BltOperation::VideoFill, 0, 0, x, y, width, height, 0);
    };
    constexpr uint64_t kFrame = 2;
    fill(background, progress.x, progress.y, progress.width, progress.height);
    fill(bar, progress.x, progress.y, progress.position, progress.height);
    fill(bar, progress.x, progress.y, progress.width, kFrame);
    fill(bar, progress.x, progress.y + progress.height - std::min(kFrame, progress.height), progress.width, kFrame);
    fill(bar, progress.x, progress.y, kFrame, progress.height);
    fill(bar, progress.x + progress.width - std::min(kFrame, progress.width), progress.y, kFrame, progress.height);
}

std::u16string FormatFirmwareVersion(std::u16string_view format) {
    uint32_t major = 1;
    uint32_t minor = 0x10;
    uint32_t build = 0x0100;
    uint32_t year = 0x2026;
    auto* version = LocateProtocol<FirmwareVersionProtocol>();
    const char* text = nullptr;
    if (version && Succeeded(version->GetText(version, VersionSelector::Version, &text)) && text) {
        const std::string_view digits(text, strnlen(text, 16));
        const auto nibbles = [&](size_t from, size_t count) {
            uint32_t value = 0;
            for (size_t i = from; i < from + count; ++i) {
                value = value << 4 | (i < digits.size() ? static_cast<uint32_t>(digits[i] - '0') & 0xF : 0);
            }
            return value;
        };
        if (digits.size() >= 14) {
            major = static_cast<uint32_t>(digits[0] - '0');
            minor = nibbles(2, 2);
            build = nibbles(5, 4);
            year = nibbles(10, 4);
        }
    }
    return Format(format, major, minor, build, year);
}

}  // namespace

Status RegisterConsoleNotifies() {
    for (ConsoleDevice& device : consoleDevices) {
        device.notify = Event::OnProtocol(device.protocol, [&device] { OnConsoleDevice(device); });
        device.notify.Signal();
    }
    graphicsNotify = Event::OnProtocol(efi::GraphicsOutputProtocol::kGuid, [] { PostGraphics(); });
    if (!graphicsNotify) return Status::OutOfResources;
    graphicsNotify.Signal();
    return Status::Success;
}

void UnregisterConsoleNotifies() {
    for (ConsoleDevice& device : consoleDevices) device.notify.Close();
    graphicsNotify.Close();
}

void ShowSignOn() {
    BuildLanguageList();
    const std::optional<PasswordRecord> record = ReadPasswordRecord();
    LogoScreen() = record ? record->quietBoot : QuietBoot::TextScreen;
    if (ConsoleOut()) AdoptTextMode();

    HookCheckPasswordAtPost();
    DebugPrint("POST: sign-on, quiet boot %d\n", static_cast<int>(LogoScreen()));
    const bool graphics = (PostDisplay().consoleReadiness & kGraphicsBit) != 0 && PostGraphics();
    if (graphics && LogoScreen() != QuietBoot::TextScreen) {
        SetPostState(PostState::LogoScreen);
        HookCallAll(hook::kDrawPostLogo);
        progress.drawingAllowed = true;
        if (progress.setUp) DrawProgress();
    }
    if (ConsoleOut()) {
        if (LogoScreen() == QuietBoot::TextScreen || !graphics) {
            LogoScreen() = QuietBoot::TextScreen;
            ScreenClearGraphics();
            MarkBgrtNotDisplayed();
            ShowTextPostScreen();
        }
        HookCallAll(hook::kAfterSignOn);
    }
    StartHotKeyPollTimer();
}

void EnsureSignOn() {
    if (std::exchange(PostDisplay().signOnDone, 1)) return;
    ShowSignOn();
}

void ShowTextPostScreen() {
    efi::SimpleTextOutputProtocol* out = ConsoleOut();
    if (!out) return;
    const bool booting = CurrentPostState() == PostState::Booting;
    if (CurrentPostState() <= PostState::InSetup) SetPostState(PostState::TextScreen);
    const TextMode mode = QueryTextMode();
    if (ScreenColumns() < mode.columns && ScreenRows() < mode.rows) static_cast<void>(ScreenSelectTextMode());

    std::vector<ScreenRow> written = WrittenMessages();
    ScreenClear();
    ScreenHideCursor();
    // Once the console is known to be blank, no later flush writes blanks over the logo.
    ScreenFlush();
    if (CurrentPostState() > PostState::InSetup) return MarkBgrtNotDisplayed();
    const int logoRows = DrawTextScreenLogo();
    if (booting) SetPostState(PostState::Booting);
    OpenMessageArea(logoRows, std::move(written));
    HookCallAll(hook::kPostTextScreenReady);
}

void LeaveLogoScreen() {
    LogoScreen() = QuietBoot::TextScreen;
    ScreenClearGraphics();
    MarkBgrtNotDisplayed();
}

void StartHotKeyPollTimer() {
    if (hotKeyPoll) return;
    hotKeyPoll = Event::Notifying([] { HookPollPostKeys(); });
    if (Failed(hotKeyPoll.StartPeriodic(kHotKeyPollMilliseconds))) return hotKeyPoll.Close();
    hotKeyPoll.Signal();
}

void CloseHotKeyPollTimer() { hotKeyPoll.Close(); }

void ResetPostText() { messages = {}; }

SavedGopScreen SaveGopScreen() {
    efi::GraphicsOutputProtocol* output = PostGraphics();
    if (!output || LogoScreen() == QuietBoot::TextScreen) return {};
    const ScreenSize size = CurrentScreenSize();
    SavedGopScreen saved{std::vector<efi::BltPixel>(size_t{size.width} * size.height), size.width, size.height};
    if (saved.pixels.empty() || Failed(output->Blt(output, saved.pixels.data(), efi::BltOperation::VideoToBuffer, 0, 0,
                                                   0, 0, size.width, size.height, 0))) {
        return {};
    }
    return saved;
}

void RestoreGopScreen(SavedGopScreen saved) {
    efi::GraphicsOutputProtocol* output = PostGraphics();
    if (output && !saved.pixels.empty()) {
        if (CurrentScreenSize() != ScreenSize{saved.width, saved.height}) {
            static_cast<void>(SetClosestGopMode(saved.width, saved.height));
        }
        if (CurrentScreenSize() == ScreenSize{saved.width, saved.height}) {
            output->Blt(output, saved.pixels.data(), efi::BltOperation::BufferToVideo, 0, 0, 0, 0, saved.width,
                        saved.height, 0);
        }
    }
    if (ConsoleOut() && (LogoScreen() == QuietBoot::TextScreen || !output)) {
        ScreenResetBuffer();
        LeaveLogoScreen();
        ShowTextPostScreen();
    }
}

void UpdateVersionStringPerLanguage() {
    const efi::HiiHandle strings = EngineHiiHandle();
    if (!strings) return;
    for (const LanguageRecord& language : Languages()) {
        const auto format = HiiStringGetInLanguage(strings, str::kVersionLine, language.code);
        if (!format) continue;
        HiiSetString(strings, str::kVersionLine, language.code, FormatFirmwareVersion(*format));
    }
}

Status PostMessageShow(const char16_t* text) {
    if (!PostFlow().postMessagesEnabled) return Status::Unsupported;
    if (!ConsoleOut()) return Status::NotReady;
    if (!text) return Status::InvalidParameter;
    WriteMessage(text, false);
    return Status::Success;
}

Status PostMessageShowRaw(const char16_t* text, uint64_t option) {
    if (!PostFlow().postMessagesEnabled) return Status::Unsupported;
    if (!ConsoleOut()) return Status::NotReady;
    if (option != kPostMessageRaw) return Status::Unsupported;
    if (!text) return Status::InvalidParameter;
    WriteMessage(text, true);
    return Status::Success;
}

Status PostStringImageShow(const char16_t* text, int64_t x, int64_t y, uint32_t placement, uint32_t foreground,
                           uint32_t background) {
    if (!ConsoleOut()) return Status::NotReady;
    if (!PostGraphics() || LogoScreen() == QuietBoot::TextScreen) return Status::Unsupported;
    if (!text) return Status::InvalidParameter;
    if (*text == u'\0') return Status::Success;
    const auto color = [](uint32_t rgb) {
        return efi::BltPixel{static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16),
                             0};
    };
    const auto rendered = RenderStringToPixels(text, color(foreground), color(background));
    if (!rendered || rendered->width == 0 || rendered->height == 0) return Status::Unsupported;
    return PlaceBitmap(rendered->pixels, placement, static_cast<uint32_t>(rendered->width),
                       static_cast<uint32_t>(rendered->height), x, y, static_cast<uint32_t>(rendered->width));
}

Status PostScreenRestore() {
    if (!PostFlow().postMessagesEnabled || LogoScreen() == QuietBoot::TextScreen || !PostGraphics()) {
        return Status::Unsupported;
    }
    LeaveLogoScreen();
    ScreenInvalidate();
    ShowTextPostScreen();
    return Status::Success;
}

Status PostCursorSet(uint64_t column, uint64_t row) {
    if (column >= static_cast<uint64_t>(ScreenColumns()) || row >= static_cast<uint64_t>(ScreenRows())) {
        return Status::Unsupported;
    }
    messages.cursorColumn = static_cast<int>(column);
    messages.cursorRow = static_cast<int>(row);
    return Status::Success;
}

Status PostCursorGet(uint64_t* column, uint64_t* row) {
    if (!column || !row) return Status::InvalidParameter;
    *column = static_cast<uint64_t>(std::clamp(messages.cursorColumn, 0, ScreenColumns() - 1));
    *row = static_cast<uint64_t>(std::clamp(messages.cursorRow, 0, ScreenRows() - 1));
    return Status::Success;
}

Status PostProgressInit(uint64_t x, uint64_t y, uint64_t width, uint64_t height, uint64_t steps) {
    if (steps == 0 || width < steps) return Status::InvalidParameter;
    const uint64_t step = width / steps;
    progress = {.x = x, .y = y, .width = steps * step, .height = height, .step = step, .setUp = true};
    return Status::Success;
}

Status PostProgressStep() {
    if (!progress.setUp) return Status::Unsupported;
    progress.position += progress.step;
    if (progress.drawingAllowed && progress.position <= progress.width && LogoScreen() != QuietBoot::TextScreen) {
        DrawProgress();
    }
    return Status::Success;
}

}  // namespace ovani
