#include "post/security/passwords.h"

#include <algorithm>
#include <cstring>

#include "engine/core/events.h"
#include "engine/core/hooks.h"
#include "engine/forms/tables.h"
#include "engine/hii/glyphs.h"
#include "engine/hii/strings.h"
#include "engine/input/keys.h"
#include "engine/post_state.h"
#include "engine/text/draw.h"
#include "engine/text/layout.h"
#include "engine/text/screen.h"
#include "engine/variables/cache.h"
#include "include/engine_variable_index.h"
#include "platform/base/debug.h"
#include "platform/base/scope.h"
#include "platform/base/services.h"
#include "platform/base/variables.h"
#include "platform/uefi/simple_text_input.h"
#include "platform/uefi/simple_text_output.h"
#include "platform/uefi/status_code.h"
#include "post/boxes/setup_ui.h"
#include "post/flow/post_keys.h"
#include "strings/messages.h"
#include "strings/post.h"

namespace ovani {
namespace {

constexpr Guid kPromptStartEvent = MakeGuid("073E7E01-2611-4E85-B896-A3B6767CBA00");
constexpr Guid kAdministratorAcceptedEvent = MakeGuid("541D5A75-95EE-43C7-9E5D-2394DC486249");
constexpr Guid kUserAcceptedEvent = MakeGuid("AB1404CA-4801-4208-98BF-30D521DAD4D3");
constexpr Guid kPasswordRefusedEvent = MakeGuid("D69240C0-DD40-4F2D-9863-4848DA6E615F");
constexpr Guid kPromptEndEvent = MakeGuid("B9B038B0-E2B6-4AAB-9435-4165ECFED032");
constexpr uint32_t kPasswordPromptProgress = efi::kSoftwareDxeBootServiceDriver | 0x1006;
constexpr uint32_t kPasswordRefusedError = efi::kSoftwareDxeBootServiceDriver | 0x1001;

constexpr TextAttribute kBoxAttribute = 0x1F;
constexpr TextAttribute kFieldAttribute = 0x71;
constexpr int kMinimumBoxWidth = 20;
constexpr size_t kFieldBytes = sizeof(PasswordRecord::user);

int promptsActive = 0;

struct PromptScope {
    PromptScope() { ++promptsActive; }
    PromptScope(const PromptScope&) = delete;
    PromptScope& operator=(const PromptScope&) = delete;
    ~PromptScope() { --promptsActive; }
};

int Cells(std::u16string_view text) { return static_cast<int>(MeasureStringWidth(text)); }

// Compares with a stored field of 40 bytes, zero-filled behind the text.
bool FieldEquals(ByteSpan typed, const char16_t (&field)[PasswordRecord::kMaxLength]) {
    return std::memcmp(typed.data(), field, kFieldBytes) == 0;
}

void SelectEngineTextMode() {
    efi::SimpleTextOutputProtocol* out = System().conOut;
    size_t columns = kFallbackScreenColumns;
    size_t rows = kFallbackScreenRows;
    if (out && out->mode && Failed(out->QueryMode(out, out->mode->mode, &columns, &rows))) {
        columns = kFallbackScreenColumns;
        rows = kFallbackScreenRows;
    }
    if (static_cast<int>(columns) != ScreenColumns() || static_cast<int>(rows) != ScreenRows()) {
        static_cast<void>(ScreenSelectTextMode());
    }
}

// Every key in its order: a password comes a few keys at a time from a fast typist, a remote console or a paste.
KeyRecord WaitForKey() {
    for (;;) {
        if (const std::optional<KeyRecord> key = ReadNextKeyWithTimeout(); key && !key->IsEmpty()) return *key;
    }
}

}  // namespace

void SecretText::Wipe() {
    volatile char16_t* cell = text_.data();
    for (size_t i = 0; i < text_.size(); ++i) cell[i] = u'\0';
}

std::optional<PasswordRecord> ReadPasswordRecord() {
    if (Tables().variables.size() > var::kPasswords && WorkingCache().Exists()) {
        const ByteSpan cached = WorkingCache().View(var::kPasswords);
        if (cached.size() == sizeof(PasswordRecord)) return ReadAt<PasswordRecord>(cached);
    }
    const auto stored = ReadVariable(PasswordRecord::kName, PasswordRecord::kGuid);
    if (!stored || stored->size() != sizeof(PasswordRecord)) return std::nullopt;
    return ReadAt<PasswordRecord>(*stored);
}

uint32_t PasswordsPresent() {
    const std::optional<PasswordRecord> record = ReadPasswordRecord();
    if (!record) return 0;
    const auto isSet = [](const char16_t(&field)[PasswordRecord::kMaxLength]) {
        return std::any_of(std::begin(field), std::end(field), [](char16_t c) { return c != 0; });
    };
    return (isSet(record->user) ? kUserPasswordSet : 0) |
           (isSet(record->administrator) ? kAdministratorPasswordSet : 0);
}

uint32_t MatchPassword(std::u16string_view typed, const PasswordRecord& record) {
    char16_t upper[PasswordRecord::kMaxLength] = {};
    char16_t encoded[PasswordRecord::kMaxLength] = {};
    const ScopeExit wipe([&] {
        Wipe(MutableBytesOf(upper));
        Wipe(MutableBytesOf(encoded));
    });
    for (size_t i = 0; i < typed.size() && i < PasswordRecord::kMaxLength; ++i) {
        encoded[i] = typed[i];
        upper[i] = typed[i] >= u'a' && typed[i] <= u'z' ? static_cast<char16_t>(typed[i] - u'a' + u'A') : typed[i];
    }
    HookEncodePassword(MutableBytesOf(encoded));
    const ByteSpan upperBytes = BytesOf(upper);
    const ByteSpan encodedBytes = BytesOf(encoded);
    if (FieldEquals(upperBytes, record.administrator) || FieldEquals(encodedBytes, record.administrator)) {
        return kAdministratorPasswordSet;
    }
    if (FieldEquals(upperBytes, record.user) || FieldEquals(encodedBytes, record.user)) return kUserPasswordSet;
    return 0;
}

bool CheckUserPasswordHook() {
    // Without a platform policy the record alone decides: a first password is always asked.
    const auto* policy = static_cast<const uint8_t*>(PasswordPolicy());
    constexpr size_t kAlwaysAskOffset = 0x45;
    const uint8_t checkUser = ReadVariableAs<uint8_t>(kCheckUserPasswordName, kCheckUserPasswordGuid).value_or(0);
    if (policy && policy[0] != 0 && policy[kAlwaysAskOffset] != 1 && checkUser == 0) return false;
    return CheckPasswordAtPost();
}

// The platform's own setup UI asks when it is there.
uint32_t PromptPassword(SetupUiProtocol::PasswordPrompt which, uint64_t& tries) {
    if (Failed(BindSetupUiProtocol())) return PromptSystemPassword(tries);
    const uint32_t level = BoundSetupUi()->PromptPassword(which, &tries, 0);
    SetSystemAccess(level);
    return level;
}

bool CheckPasswordAtPost() {
    if (CurrentAccessLevel() != AccessLevel::None) return false;
    if ((PasswordsPresent() & kUserPasswordSet) == 0) return false;
    uint64_t tries = 3;
    const uint32_t level = PromptPassword(SetupUiProtocol::PasswordPrompt::AtPost, tries);
    if (level == 0) HaltAfterWrongPasswords();
    return true;
}

void CheckPasswordOnSetupEntry() {
    if (CurrentAccessLevel() != AccessLevel::None) return;
    if ((PasswordsPresent() & kAdministratorPasswordSet) == 0) return SetSystemAccess(2);
    uint64_t tries = 3;
    if (PromptPassword(SetupUiProtocol::PasswordPrompt::AtSetupEntry, tries) == 0) HaltAfterWrongPasswords();
}

void SetSystemAccess(uint32_t level) {
    CurrentAccessLevel() = static_cast<AccessLevel>(std::min<uint32_t>(level, 2));
    DebugPrint("POST: access level %u\n", level);
    if (level == 0) return;
    const uint8_t limited = level == 1 ? 1 : 0;
    WriteVariable(kSystemAccessName, kSystemAccessGuid, efi::kVariableBootServiceAccess, BytesOf(limited));
}

uint32_t PromptSystemPassword(uint64_t& tries) {
    SignalGuidEvent(kPromptStartEvent);
    ReportStatusCode(efi::kProgressCode, kPasswordPromptProgress);
    HookPollPostKeys();
    const PromptScope prompt;
    if (auto* input = System().conIn) input->Reset(input, false);
    ScreenSnapshot saved = ScreenSnapshotSave();

    const int width = std::max(kMinimumBoxWidth, Cells(GetString(str::kInvalidPassword)));
    const CellPoint field = DrawPasswordBox(GetString(str::kEnterPassword), width);
    const uint32_t present = PasswordsPresent();
    DebugPrint("POST: password prompt\n");
    uint32_t result = 0;
    while (tries > 0) {
        SecretText typed(PasswordRecord::kMaxLength + 1);
        if (ReadMaskedPassword(typed, PasswordRecord::kMaxLength, field) == Status::Aborted) continue;
        if (const std::optional<PasswordRecord> record = ReadPasswordRecord()) {
            result = MatchPassword(typed.View(), *record) & present;
        }
        if (result != 0) break;
        --tries;
        PasswordMessage(kMinimumBoxWidth, GetString(str::kInvalidPassword), field, tries > 0);
    }

    if (result != 0) {
        ScreenClear();
        const uint32_t level =
            (present & kAdministratorPasswordSet) ? (result == kAdministratorPasswordSet ? 2 : 1) : 2;
        SetSystemAccess(level);
        SignalGuidEvent(level == 2 ? kAdministratorAcceptedEvent : kUserAcceptedEvent);
        result = level;
    } else {
        SignalGuidEvent(kPasswordRefusedEvent);
        ReportStatusCode(efi::kErrorCode | efi::kErrorMajor, kPasswordRefusedError);
        PasswordMessage(kMinimumBoxWidth, GetString(str::kInvalidPassword), field, false);
    }
    SignalGuidEvent(kPromptEndEvent);
    ScreenSnapshotRestore(std::move(saved));
    return result;
}

CellPoint DrawPasswordBox(std::u16string_view prompt, int width, int extraRows) {
    SelectEngineTextMode();
    ScreenClearGraphics();
    ScreenFlush();
    const int columns = ScreenColumns();
    const int rows = ScreenRows();
    int boxWidth = std::max(width + 4, Cells(prompt) + 6);
    int promptLines = 1;
    if (boxWidth >= columns - 2) {
        promptLines = (boxWidth + columns - 3) / (columns - 2);
        boxWidth = columns - 2;
    }
    const int top = (rows - 5) / 2;
    const int left = (columns - boxWidth - 2) / 2;
    const CellArea box{left, top, boxWidth, promptLines + 4 + extraRows};
    ScreenFillArea(box, kBoxAttribute);
    ScreenDrawFrame(box, kBoxAttribute, {.border = true});
    ScreenWriteWrapped({left + 2, top + 1, boxWidth - 3, promptLines}, prompt, kBoxAttribute);
    ScreenMarkRowsDirty(top, top + promptLines + 4 + extraRows);
    ScreenFlush();
    return {(columns - boxWidth) / 2 + 1, top + promptLines + 1 + extraRows};
}

void PasswordMessage(int width, std::u16string_view text, CellPoint at, bool waitForEnter) {
    ScreenWriteRepeated(at.column, at.row, width, u' ', kBoxAttribute);
    ScreenWriteText(at.column, at.row, FitText(text, width), kBoxAttribute);
    ScreenMarkRowsDirty(std::max(at.row - 2, 0), at.row + 2);
    ScreenFlush();
    if (!waitForEnter) return;
    const PromptScope prompt;
    while (WaitForKey().unicodeChar != u'\r') {
    }
    ScreenWriteRepeated(at.column, at.row, width, u' ', kBoxAttribute);
    ScreenMarkRowsDirty(at.row, at.row);
    ScreenFlush();
}

Status ReadMaskedPassword(SecretText& text, size_t maximum, CellPoint at) {
    const PromptScope prompt;
    text.Wipe();
    std::u16string& typed = text.Text();
    typed.assign(maximum + 1, u'\0');
    size_t length = 0;
    const auto redraw = [&] {
        const int cells = static_cast<int>(maximum);
        ScreenWriteRepeated(at.column, at.row, cells, u' ', kFieldAttribute);
        ScreenWriteRepeated(at.column, at.row, static_cast<int>(length), u'*', kFieldAttribute);
        ScreenMarkRowsDirty(at.row, at.row);
        ScreenFlush();
        const int cursor = static_cast<int>(std::min(length, maximum - 1));
        ScreenShowCursor({at.column + cursor, at.row}, kFieldAttribute);
    };
    redraw();
    for (;;) {
        const KeyRecord key = WaitForKey();
        if (key.scanCode == efi::kScanEsc && key.unicodeChar == 0) {
            text.Wipe();
            if (auto* input = System().conIn) input->Reset(input, false);
            ScreenHideCursor();
            return Status::Aborted;
        }
        if (key.scanCode == 0 && key.unicodeChar == 0) {
            HookCallAll(hook::kUnhandledEditKey);
        } else if (key.unicodeChar == u'\b') {
            if (length > 0) typed[--length] = u'\0';
        } else if (key.unicodeChar == u'\r') {
            ScreenHideCursor();
            return Status::Success;
        } else if (key.unicodeChar >= 0x20 && key.unicodeChar <= 0x7E && length < maximum) {
            typed[length++] = key.unicodeChar;
        }
        redraw();
    }
}

bool IsPasswordPromptActive() { return promptsActive > 0; }

void HaltAfterWrongPasswords() {
    DebugPrint("POST: halted, three passwords refused\n");
    const PromptScope prompt;
    for (;;) static_cast<void>(ReadKeyWithTimeout());
}

}  // namespace ovani
