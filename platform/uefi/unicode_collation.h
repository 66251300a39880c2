// Unicode Collation: comparing and case-folding text in the platform's language.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

/// The first version of the protocol, which has the same members.
inline constexpr Guid kUnicodeCollation1Guid = MakeGuid("1D85CD7F-F43D-11D2-9A0C-0090273FC14D");

struct UnicodeCollationProtocol {
    static constexpr Guid kGuid = MakeGuid("A4C751FC-23AE-4C3E-92E9-4964CF63F349");

    int64_t (*StriColl)(UnicodeCollationProtocol* self, const char16_t* first, const char16_t* second);
    bool (*MetaiMatch)(UnicodeCollationProtocol* self, const char16_t* text, const char16_t* pattern);
    void (*StrLwr)(UnicodeCollationProtocol* self, char16_t* text);
    void (*StrUpr)(UnicodeCollationProtocol* self, char16_t* text);
    UnusedMember FatToStr;
    UnusedMember StrToFat;
    const char* supportedLanguages;
};

}  // namespace efi
