// Reading and writing HII strings in the platform's languages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/hii/protocols.h"

namespace ovani {

inline constexpr StringId kInvalidStringId = 0xFFFF;

/// Stands for the engine's own package list in every function here.
inline const efi::HiiHandle kOwnPackage = reinterpret_cast<efi::HiiHandle>(~uintptr_t{0});

/// The string in `language` (by default PlatformLangCache), else in English, else in any language that has it.
std::optional<std::u16string> HiiGetString(efi::HiiHandle handle, StringId id, std::string_view language = {});
/// As HiiGetString in the platform's language, for a reader that takes at most `maxLength` characters: of a longer
/// string nothing is copied, and the answer is BadBufferSize. NotFound when there is none.
[[nodiscard]] Status HiiGetStringWithin(efi::HiiHandle handle, StringId id, size_t maxLength, std::u16string& text);

/// For display: a missing string is empty.
std::u16string GetString(efi::HiiHandle handle, StringId id);
std::u16string GetString(StringId ownId);

/// In the package's best match for `language`, then for the platform's language, then for English.
std::optional<std::u16string> HiiStringGetInLanguage(efi::HiiHandle handle, StringId id, std::string_view language);
/// In the language that PlatformLang holds right now.
std::optional<std::u16string> HiiGetStringPlatformLanguage(efi::HiiHandle handle, StringId id);

/// The package list's languages, separated by ';'.
std::string HiiSupportedLanguagesGet(efi::HiiHandle handle);

/// Id 0 makes a new string. Gives the id, or kInvalidStringId.
StringId HiiSetString(efi::HiiHandle handle, StringId id, std::string_view language, std::u16string_view text);
/// In every language of the language list that the package has. Id 0 makes a new string, and stays 0 if that fails.
StringId HiiSetStringAllLanguages(efi::HiiHandle handle, StringId id, std::u16string_view text);
/// A new string in every language, or kInvalidStringId. Ids are never given back, so reuse one for a changing text.
StringId AddStringToAllLanguages(efi::HiiHandle handle, std::u16string_view text);

}  // namespace ovani
