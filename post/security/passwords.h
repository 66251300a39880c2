// The two setup passwords: the first (user) one asked at POST, the second (administrator) one on entering setup. The
// prompt gives the access level, which decides whether setup and the boot menu open.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "include/variables/password_record.h"
#include "platform/base/bytes.h"

namespace ovani {

inline constexpr Guid kSystemAccessGuid = MakeGuid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC");
inline constexpr char16_t kSystemAccessName[] = u"SystemAccess";
inline constexpr Guid kCheckUserPasswordGuid = MakeGuid("EF08280A-BC68-491B-AB3B-592562DAE583");
inline constexpr char16_t kCheckUserPasswordName[] = u"CheckUserPSW";

inline constexpr uint32_t kUserPasswordSet = 0x1;
inline constexpr uint32_t kAdministratorPasswordSet = 0x2;

/// A typed text that is wiped when it goes, whichever way that is.
class SecretText {
public:
    explicit SecretText(size_t capacity) : text_(capacity, u'\0') {}
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    ~SecretText() { Wipe(); }

    void Wipe();
    std::u16string& Text() { return text_; }
    std::u16string_view View() const { return {text_.c_str()}; }

private:
    std::u16string text_;
};

/// The engine's copy while it holds the whole record, else the stored one. None when it is not 81 bytes.
std::optional<PasswordRecord> ReadPasswordRecord();
uint32_t PasswordsPresent();

/// Which fields of the record the typed text matches: the upper-cased text or its encoded form.
uint32_t MatchPassword(std::u16string_view typed, const PasswordRecord& record);

/// Hook 0xFFFF0002 and its default; true when a password was accepted.
bool CheckUserPasswordHook();
bool CheckPasswordAtPost();
/// Hook 0xFFFF0003.
void CheckPasswordOnSetupEntry();

void SetSystemAccess(uint32_t level);
/// The text-mode prompt: the access level reached, 0 after the last wrong try.
uint32_t PromptSystemPassword(uint64_t& tries);

/// The pieces of the prompt, also used by the drive unlock prompt. Positions are text cells.
struct CellPoint {
    int column = 0;
    int row = 0;
};
/// `extraRows` leaves room between the prompt and the field for a line of the caller's.
CellPoint DrawPasswordBox(std::u16string_view prompt, int width, int extraRows = 0);
void PasswordMessage(int width, std::u16string_view text, CellPoint at, bool waitForEnter);
/// Aborted on Esc, with the text cleared.
Status ReadMaskedPassword(SecretText& text, size_t maximum, CellPoint at);

/// While a prompt reads keys, the hot-key poll leaves them alone.
bool IsPasswordPromptActive();

/// Three wrong passwords: only a reset leaves this.
[[noreturn]] void HaltAfterWrongPasswords();

}  // namespace ovani
