#include "engine/hii/strings.h"

#include "engine/hii/languages.h"
#include "platform/base/strings.h"
#include "platform/uefi/hii_string.h"

namespace ovani {
namespace {

// Some form compilers leave the name of this build setting in place of a language tag.
constexpr std::string_view kUnexpandedDefaultLanguage = "DEFAULT_LANGUAGE_CODE";
constexpr size_t kUsualTextLength = 128;
constexpr size_t kMaxTextBytes = 1 << 20;

efi::HiiHandle Resolve(efi::HiiHandle handle) { return handle == kOwnPackage ? EngineHiiHandle() : handle; }

/// Calls `read(buffer, &bytes)`, and once more with a larger buffer if it asks for one. A text that needs more than a
/// reader's own cap `maxBytes` is left where it is, however long: BadBufferSize, with nothing copied. Without a cap of
/// its own, a text past what any reader takes fails as a missing one does, and another language's may stand in for it.
template <typename Text, typename Read>
Status ReadGrowing(Text& text, Read read, size_t maxBytes = kMaxTextBytes) {
    constexpr size_t kCharSize = sizeof(typename Text::value_type);
    text.assign(kUsualTextLength, 0);
    size_t size = text.size() * kCharSize;
    Status status = read(text.data(), &size);
    if (status == Status::BufferTooSmall && size > maxBytes) {
        if (maxBytes < kMaxTextBytes) status = Status::BadBufferSize;
    } else if (status == Status::BufferTooSmall && size <= kMaxTextBytes) {
        text.assign(size / kCharSize + 1, 0);
        status = read(text.data(), &size);
    }
    text.resize(Failed(status) ? 0 : Text::traits_type::length(text.c_str()));
    if ((text.size() + 1) * kCharSize > maxBytes) {
        text.clear();
        status = Status::BadBufferSize;
    }
    return status;
}

Status ReadString(efi::HiiHandle handle, StringId id, std::string_view language, std::u16string& text,
                  size_t maxBytes = kMaxTextBytes) {
    auto* strings = Hii().string;
    if (!strings) return Status::NotFound;
    const std::string tag(language);
    return ReadGrowing(
        text,
        [&](char16_t* buffer, size_t* size) {
            return strings->GetString(strings, tag.c_str(), Resolve(handle), id, buffer, size, nullptr);
        },
        maxBytes);
}

Status ReadBestMatch(efi::HiiHandle handle, StringId id, std::string_view language, std::string_view platformLanguage,
                     std::u16string& text, size_t maxBytes = kMaxTextBytes) {
    const std::string supported = HiiSupportedLanguagesGet(handle);
    const auto languages = SplitLanguages(supported);
    if (languages.empty()) return Status::NotFound;

    const auto best = LanguageBestMatch(supported, {language, platformLanguage, kEnglish});
    Status status = ReadString(handle, id, best.value_or(languages.front()), text, maxBytes);
    for (auto other = languages.begin(); status == Status::InvalidLanguage && other != languages.end(); ++other) {
        status = ReadString(handle, id, *other, text, maxBytes);
    }
    return status;
}

/// The text that `read(text)` gives, unless it fails.
template <typename Read>
std::optional<std::u16string> TextIfRead(Read read) {
    std::u16string text;
    if (Failed(read(text))) return std::nullopt;
    return text;
}

/// A string that is there but too long ends the search: it is in the language that was asked for.
Status ReadWithFallbacks(efi::HiiHandle handle, StringId id, std::string_view language, std::u16string& text,
                         size_t maxBytes) {
    if (id == 0 || id == kInvalidStringId) return Status::NotFound;
    const std::string_view wanted = language.empty() ? PlatformLangCache() : language;
    Status status = ReadBestMatch(handle, id, wanted, GetPlatformLanguageCached(false), text, maxBytes);
    for (const std::string_view fallback : {kUnexpandedDefaultLanguage, kEnglish}) {
        if (Succeeded(status) || status == Status::BadBufferSize) return status;
        status = ReadString(handle, id, fallback, text, maxBytes);
    }
    return Succeeded(status) || status == Status::BadBufferSize ? status : Status::NotFound;
}

/// A package that lacks a language, or refuses the id in it, is passed over.
void SetInEveryLanguage(efi::HiiHandle handle, StringId id, std::u16string_view text) {
    for (const LanguageRecord& language : Languages()) HiiSetString(handle, id, language.code, text);
}

}  // namespace

std::string HiiSupportedLanguagesGet(efi::HiiHandle handle) {
    std::string languages;
    if (auto* strings = Hii().string) {
        ReadGrowing(languages, [&](char* buffer, size_t* size) {
            return strings->GetLanguages(strings, Resolve(handle), buffer, size);
        });
    }
    return languages;
}

std::optional<std::u16string> HiiStringGetInLanguage(efi::HiiHandle handle, StringId id, std::string_view language) {
    return TextIfRead([&](std::u16string& text) {
        return ReadBestMatch(handle, id, language, GetPlatformLanguageCached(false), text);
    });
}

std::optional<std::u16string> HiiGetStringPlatformLanguage(efi::HiiHandle handle, StringId id) {
    return TextIfRead(
        [&](std::u16string& text) { return ReadBestMatch(handle, id, {}, GetPlatformLanguageCached(true), text); });
}

std::optional<std::u16string> HiiGetString(efi::HiiHandle handle, StringId id, std::string_view language) {
    return TextIfRead(
        [&](std::u16string& text) { return ReadWithFallbacks(handle, id, language, text, kMaxTextBytes); });
}

Status HiiGetStringWithin(efi::HiiHandle handle, StringId id, size_t maxLength, std::u16string& text) {
    const size_t maxBytes =
        maxLength < kMaxTextBytes / sizeof(char16_t) ? (maxLength + 1) * sizeof(char16_t) : kMaxTextBytes;
    return ReadWithFallbacks(handle, id, {}, text, maxBytes);
}

std::u16string GetString(efi::HiiHandle handle, StringId id) { return HiiGetString(handle, id).value_or(u""); }

std::u16string GetString(StringId ownId) { return GetString(kOwnPackage, ownId); }

StringId HiiSetString(efi::HiiHandle handle, StringId id, std::string_view language, std::u16string_view text) {
    const std::string supported = HiiSupportedLanguagesGet(handle);
    const auto match = LanguageLookup(supported, language);
    if (!match) return kInvalidStringId;

    auto* strings = Hii().string;
    const std::string tag(*match);
    std::u16string terminated(text);
    const Status status =
        id == 0 ? strings->NewString(strings, Resolve(handle), &id, tag.c_str(), nullptr, terminated.c_str(), nullptr)
                : strings->SetString(strings, Resolve(handle), id, tag.c_str(), terminated.c_str(), nullptr);
    Wipe(terminated);  // passwords reach a driver's callback this way
    return Failed(status) ? kInvalidStringId : id;
}

StringId HiiSetStringAllLanguages(efi::HiiHandle handle, StringId id, std::u16string_view text) {
    for (const LanguageRecord& language : Languages()) {
        if (const StringId result = HiiSetString(handle, id, language.code, text); result != kInvalidStringId) {
            id = result;
        }
    }
    return id;
}

StringId AddStringToAllLanguages(efi::HiiHandle handle, std::u16string_view text) {
    StringId id = kInvalidStringId;
    for (const LanguageRecord& language : Languages()) {
        if (id != kInvalidStringId && HiiSetString(handle, id, language.code, text) == id) continue;

        // A language that refuses the id may hand out another, which the others then take too.
        const StringId created = HiiSetString(handle, 0, language.code, text);
        if (created == kInvalidStringId) continue;
        if (id != kInvalidStringId) SetInEveryLanguage(handle, created, text);
        id = created;
    }
    return id;
}

}  // namespace ovani
