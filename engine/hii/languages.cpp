#include "engine/hii/languages.h"

#include "engine/hii/strings.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"
#include "strings/language_names.h"

namespace ovani {
namespace {

/// The first string of a string package is the name of its language.
constexpr StringId kLanguageNameId = 1;
constexpr size_t kMaxCachedLanguageLength = 39;

std::vector<LanguageRecord> languages;
std::string shownLanguage;
std::string storedLanguage;

std::string ReadAsciiVariable(std::u16string_view name) {
    return AsciiFromBytes(ReadVariable(name, efi::kGlobalVariableGuid).value_or(Bytes()));
}

const std::string& OrEnglish(const std::string& language) {
    static const std::string english(kEnglish);
    return language.empty() ? english : language;
}

std::optional<std::string_view> MatchTag(const std::vector<std::string_view>& entries, std::string_view tag) {
    const std::string_view primary = tag.substr(0, tag.find('-'));
    if (primary.empty()) return std::nullopt;
    std::optional<std::string_view> related;
    for (const std::string_view entry : entries) {
        if (entry.starts_with(tag)) return entry;
        if (entry.starts_with(primary)) related = entry;
    }
    return related;
}

// The engine's own package carries the name of each of its languages in every language already (adding a string in
// nine languages costs a good part of the driver's start); another language's name is added at run time. Whether the
// package is one with those names is seen at the first language that it should name.
StringId NameIdInEveryLanguage(std::string_view code, std::u16string_view name, std::optional<bool>& packageNames) {
    for (const str::LanguageName& known : str::kLanguageNames) {
        if (code != known.code || name.empty()) continue;
        if (!packageNames) packageNames = HiiGetString(kOwnPackage, known.id, code) == name;
        if (*packageNames) return known.id;
    }
    return AddStringToAllLanguages(kOwnPackage, name);
}

}  // namespace

void BuildLanguageList() {
    std::string codes = ReadAsciiVariable(u"PlatformLangCodes");
    if (SplitLanguages(codes).empty()) codes = ReadAsciiVariable(u"PlatformLang");
    if (SplitLanguages(codes).empty()) codes = kEnglish;

    languages.clear();
    for (const std::string_view code : SplitLanguages(codes)) {
        languages.push_back({std::string(code), HiiGetString(kOwnPackage, kLanguageNameId, code).value_or(u"")});
    }
    // Only now, so that each name is added in every language.
    std::optional<bool> packageNames;
    for (LanguageRecord& language : languages) {
        language.nameId = NameIdInEveryLanguage(language.code, language.name, packageNames);
    }
}

std::vector<LanguageRecord>& Languages() {
    if (languages.empty()) BuildLanguageList();
    return languages;
}

const std::string& PlatformLangCache() {
    if (shownLanguage.empty()) SetPlatformLangCache(ReadAsciiVariable(u"PlatformLang"));
    return OrEnglish(shownLanguage);
}

void SetPlatformLangCache(std::string_view language) { shownLanguage = language.substr(0, kMaxCachedLanguageLength); }

const std::string& GetPlatformLanguageCached(bool refresh) {
    if (refresh || storedLanguage.empty()) storedLanguage = ReadAsciiVariable(u"PlatformLang");
    return OrEnglish(storedLanguage);
}

std::vector<std::string_view> SplitLanguages(std::string_view list) {
    std::vector<std::string_view> entries;
    while (!list.empty()) {
        const std::string_view entry = list.substr(0, list.find(';'));
        if (!entry.empty()) entries.push_back(entry);
        list.remove_prefix(std::min(entry.size() + 1, list.size()));
    }
    return entries;
}

std::optional<std::string_view> LanguageBestMatch(std::string_view supported,
                                                  std::initializer_list<std::string_view> wanted) {
    const auto entries = SplitLanguages(supported);
    for (const std::string_view tag : wanted) {
        if (const auto match = MatchTag(entries, tag)) return match;
    }
    return std::nullopt;
}

std::optional<std::string_view> LanguageLookup(std::string_view supported, std::string_view tag) {
    const auto entries = SplitLanguages(supported);
    while (!tag.empty()) {
        for (const std::string_view entry : entries) {
            if (entry.starts_with(tag)) return entry;
        }
        const size_t lastDash = tag.rfind('-');
        tag = tag.substr(0, lastDash == tag.npos ? 0 : lastDash);
    }
    return std::nullopt;
}

}  // namespace ovani
