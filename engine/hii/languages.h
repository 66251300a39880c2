// The languages that the platform offers, the one in use, and how language tags are matched.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/types.h"

namespace ovani {

inline constexpr std::string_view kEnglish = "en-US";

struct LanguageRecord {
    std::string code;
    std::u16string name;  // in the language itself
    StringId nameId = 0;  // of that name in the engine's package, in every language
};

/// Reads PlatformLangCodes again.
void BuildLanguageList();
/// In the platform's order, and never empty.
std::vector<LanguageRecord>& Languages();

/// The language in which strings are shown. It is read from PlatformLang once; after that only the setup changes it.
const std::string& PlatformLangCache();
void SetPlatformLangCache(std::string_view language);

/// PlatformLang as last read, or English.
const std::string& GetPlatformLanguageCached(bool refresh);

/// The entries of a list separated by ';'.
std::vector<std::string_view> SplitLanguages(std::string_view list);

/// The entry of `supported` for the first wanted tag that begins one, or shares its primary subtag with one.
std::optional<std::string_view> LanguageBestMatch(std::string_view supported,
                                                  std::initializer_list<std::string_view> wanted);
/// RFC 4646 lookup: the first entry that begins with the tag, which is shortened subtag by subtag until one does.
std::optional<std::string_view> LanguageLookup(std::string_view supported, std::string_view tag);

}  // namespace ovani
