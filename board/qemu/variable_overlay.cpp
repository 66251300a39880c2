#include "board/qemu/variable_overlay.h"

#include <algorithm>

#include "platform/base/events.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"

namespace ovani::board {
namespace {

using efi::kGlobalVariableGuid;

constexpr Guid kOverlayGuid = MakeGuid("0C5A7E91-42D6-4B38-A1F7-6E93D58B24C0");

constexpr std::u16string_view kOwnedNames[] = {u"BootOptionSupport", u"OsIndicationsSupported", u"PlatformLang",
                                               u"PlatformLangCodes", u"Timeout"};

constexpr char kLanguages[] = "en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR";
constexpr char kDefaultLanguage[] = "en-US";

efi::RuntimeServices original;
Event exitBootServices;

bool IsGlobal(const char16_t* name, const Guid* vendor) { return name && vendor && *vendor == kGlobalVariableGuid; }

bool IsOwned(std::u16string_view name) {
    return std::find(std::begin(kOwnedNames), std::end(kOwnedNames), name) != std::end(kOwnedNames);
}

/// When Boot####, BootOrder and their like are refused, it is for their contents, and rightly.
bool BelongsToBootManager(std::u16string_view name) {
    constexpr size_t kDigits = 4;
    const auto isHexDigit = [](char16_t c) { return HexDigitValue(c).has_value(); };
    return name.ends_with(u"Order") || name == u"BootNext" ||
           (name.size() > kDigits && std::all_of(name.end() - kDigits, name.end(), isHexDigit));
}

Status GetVariable(const char16_t* name, const Guid* vendor, uint32_t* attributes, size_t* size, void* data) {
    if (IsGlobal(name, vendor)) {
        const Status status = original.GetVariable(name, &kOverlayGuid, attributes, size, data);
        if (status != Status::NotFound || IsOwned(name)) return status;
    }
    return original.GetVariable(name, vendor, attributes, size, data);
}

Status SetVariable(const char16_t* name, const Guid* vendor, uint32_t attributes, size_t size, const void* data) {
    const bool global = IsGlobal(name, vendor);
    if (!global || !IsOwned(name)) {
        const Status status = original.SetVariable(name, vendor, attributes, size, data);
        const bool nameRefused = status == Status::InvalidParameter || status == Status::NotFound;
        if (!global || !nameRefused || BelongsToBootManager(name)) return status;
    }
    return original.SetVariable(name, &kOverlayGuid, attributes, size, data);
}

void SetServices(decltype(original.GetVariable) get, decltype(original.SetVariable) set) {
    Runtime().GetVariable = get;
    Runtime().SetVariable = set;
    UpdateTableChecksum(Runtime().header);
}

}  // namespace

void InstallVariableOverlay() {
    for (const auto* name : {u"BootOptionSupport", u"OsIndicationsSupported"}) {
        if (const auto value = ReadVariable(name, kGlobalVariableGuid))
            WriteVariable(name, kOverlayGuid, efi::kVariableBsRt, *value);
    }
    WriteVariable(u"PlatformLangCodes", kOverlayGuid, efi::kVariableBsRt, BytesOf(kLanguages));
    if (!ReadVariable(u"PlatformLang", kOverlayGuid))
        WriteVariable(u"PlatformLang", kOverlayGuid, efi::kVariableNvBsRt, BytesOf(kDefaultLanguage));

    original = Runtime();
    SetServices(GetVariable, SetVariable);
    exitBootServices = Event::InGroup(
        efi::kExitBootServicesEventGroup, [] { SetServices(original.GetVariable, original.SetVariable); },
        efi::Tpl::Notify);
}

}  // namespace ovani::board
