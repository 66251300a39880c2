#include "tests/fake/hii/packages.h"

#include "platform/base/strings.h"

namespace ovani::fake {

using efi::HiiPackageHeader;
using efi::HiiPackageType;
using efi::StringBlockType;

Bytes Package(HiiPackageType type, ByteSpan body) {
    return ByteWriter().Write(HiiPackageHeader::Make(type, sizeof(HiiPackageHeader) + body.size())).Append(body).Take();
}

Bytes StringPackage(std::string_view language, const StringTable& strings) {
    efi::HiiStringPackageHeader header{};
    header.headerSize = header.stringsOffset = static_cast<uint32_t>(sizeof header + language.size() + 1);
    header.languageName = 1;
    ByteWriter package;
    package.Write(header).Append(BytesOfElements(language)).U8(0);
    int next = 1;
    for (const auto& [id, text] : strings) {
        if (id != next) package.Write(StringBlockType::Skip2).U16(static_cast<uint16_t>(id - next));
        package.Write(StringBlockType::Ucs2).Append(BytesOfElements(text)).U16(0);
        next = id + 1;
    }
    package.Write(StringBlockType::End);
    package.Patch(0, HiiPackageHeader::Make(HiiPackageType::Strings, package.Size()));
    return package.Take();
}

Bytes PackageList(const Guid& guid, const std::vector<Bytes>& packages) {
    ByteWriter list;
    list.Write(efi::HiiPackageListHeader{});
    for (const Bytes& package : packages) list.Append(package);
    list.Append(Package(HiiPackageType::End, {}));
    list.Patch(0, efi::HiiPackageListHeader{guid, static_cast<uint32_t>(list.Size())});
    return list.Take();
}

HiiPackageType TypeOf(ByteSpan package) { return ReadAt<HiiPackageHeader>(package)->Type(); }

std::optional<std::vector<Bytes>> SplitPackageList(ByteSpan list) {
    std::vector<Bytes> packages;
    for (size_t offset = sizeof(efi::HiiPackageListHeader);;) {
        const auto header = ReadAt<HiiPackageHeader>(list, offset);
        const auto package = header ? Slice(list, offset, header->Length()) : std::nullopt;
        if (!package || package->size() < sizeof *header) return std::nullopt;
        if (header->Type() == HiiPackageType::End) return packages;
        packages.push_back(ToBytes(*package));
        offset += package->size();
    }
}

std::optional<LanguageStrings> ParseStringPackage(ByteSpan package) {
    ByteReader reader(package);
    const auto header = reader.Read<efi::HiiStringPackageHeader>();
    LanguageStrings result{AsciiFromBytes(reader.Rest()), {}};
    reader.Seek(header.stringsOffset);
    for (StringId id = 1; !reader.Overran();) {
        switch (reader.Read<StringBlockType>()) {
            case StringBlockType::End:
                return reader.Overran() ? std::nullopt : std::optional(std::move(result));
            case StringBlockType::Ucs2:
                for (std::u16string& text = result.strings[id++]; const char16_t next = reader.U16();) text += next;
                break;
            case StringBlockType::Duplicate:
                result.strings[id++] = result.strings[reader.U16()];
                break;
            case StringBlockType::Skip1:
                id += reader.U8();
                break;
            case StringBlockType::Skip2:
                id += reader.U16();
                break;
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace ovani::fake
