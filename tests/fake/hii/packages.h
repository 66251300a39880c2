// Makes and reads HII packages, for tests and for the fake's database.
#pragma once

#include <map>
#include <string>

#include "platform/base/bytes.h"
#include "platform/uefi/hii.h"

namespace ovani::fake {

using StringTable = std::map<StringId, std::u16string>;

/// A header of this type in front of `body`.
Bytes Package(efi::HiiPackageType type, ByteSpan body);
Bytes StringPackage(std::string_view language, const StringTable& strings);
/// With the list's header and its end package.
Bytes PackageList(const Guid& guid, const std::vector<Bytes>& packages);

efi::HiiPackageType TypeOf(ByteSpan package);
/// The packages before the end package; nothing when their lengths do not add up.
std::optional<std::vector<Bytes>> SplitPackageList(ByteSpan list);

struct LanguageStrings {
    std::string language;
    StringTable strings;
};
std::optional<LanguageStrings> ParseStringPackage(ByteSpan package);

}  // namespace ovani::fake
