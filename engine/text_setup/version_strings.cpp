#include "engine/text_setup/version_strings.h"

#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "platform/base/format.h"
#include "strings/engine.h"

namespace ovani {
namespace {

constexpr unsigned kFallbackMajor = 1, kFallbackMinor = 0x10, kFallbackBuild = 0x100;

/// "2026" read as the hexadecimal 0x2026, so that "%04x" prints it as it is written.
unsigned YearAsHexadecimal() {
    unsigned year = 0;
    for (const char16_t digit : kBuildYear) year = year << 4 | static_cast<unsigned>(digit - u'0');
    return year;
}

}  // namespace

void UpdateVersionStrings(const std::optional<std::u16string>& version) {
    const unsigned year = YearAsHexadecimal();
    for (const LanguageRecord& language : Languages()) {
        const auto versionLine = HiiGetString(kOwnPackage, str::kVersionLine, language.code);
        const auto titleLine = HiiGetString(kOwnPackage, str::kSetupTitle, language.code);
        if (!versionLine || !titleLine) return;
        // The lines come from string packages: the formatter takes them as untrusted, arguments and all.
        const std::u16string filled =
            version ? *version : Format(*versionLine, kFallbackMajor, kFallbackMinor, kFallbackBuild, year);
        HiiSetString(kOwnPackage, str::kVersionLine, language.code, filled);
        HiiSetString(kOwnPackage, str::kSetupTitle, language.code, Format(*titleLine, year));
    }
}

}  // namespace ovani
