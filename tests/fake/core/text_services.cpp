#include "tests/fake/core/text_services.h"

#include "platform/base/device_path.h"
#include "platform/base/format.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "platform/uefi/unicode_collation.h"

namespace ovani::fake {
namespace {

std::u16string Hex(ByteSpan bytes) {
    std::u16string text;
    for (const uint8_t byte : bytes) text += Format(u"%02X", byte);
    return text;
}

std::u16string NodeText(const DevicePathNode& node) {
    const auto u8 = [&](size_t offset) { return ReadAt<uint8_t>(node.data, offset).value_or(0); };
    const auto u16 = [&](size_t offset) { return ReadAt<uint16_t>(node.data, offset).value_or(0); };
    const auto u32 = [&](size_t offset) { return ReadAt<uint32_t>(node.data, offset).value_or(0); };
    const auto u64 = [&](size_t offset) { return ReadAt<uint64_t>(node.data, offset).value_or(0); };
    const auto guid = [&](size_t offset) { return Format(u"%g", ReadAt<Guid>(node.data, offset).value_or(Guid{})); };

    if (node.Is(efi::kAcpiNode)) return Format(u"PciRoot(0x%X)", u32(4));
    if (node.Is(efi::kPciNode)) return Format(u"Pci(0x%X,0x%X)", u8(1), u8(0));
    if (node.Is(efi::kUsbNode)) return Format(u"USB(0x%X,0x%X)", u8(0), u8(1));
    if (node.Is(efi::kSataNode)) return Format(u"Sata(0x%X,0x%X,0x%X)", u16(0), u16(2), u16(4));
    if (node.Is(efi::kHardwareVendorNode)) return Format(u"VenHw(%s)", guid(0));
    if (node.Is(efi::kHardDriveNode)) return Format(u"HD(%d,GPT,%s,0x%X,0x%X)", u32(0), guid(20), u64(4), u64(12));
    if (node.Is(efi::kFirmwareVolumeNode)) return Format(u"Fv(%s)", guid(0));
    if (node.Is(efi::kFirmwareFileNode)) return Format(u"FvFile(%s)", guid(0));
    if (node.Is(efi::kFilePathNode)) return TextFromBytes(node.data);
    return Format(u"Path(%d,%d,%s)", node.type, node.subType, Hex(node.data));
}

char16_t* ConvertNode(const efi::DevicePath* node, bool, bool) {
    if (!node) return nullptr;
    const ByteSpan data = AsBytes(node, node->length).subspan(sizeof *node);
    return CopyToPool(NodeText({static_cast<efi::DevicePathType>(node->type), node->subType, data}));
}

char16_t* ConvertPath(const efi::DevicePath* raw, bool, bool) {
    const auto path = DevicePath::Copy(raw);
    if (!path) return nullptr;
    std::u16string text;
    for (const DevicePathNode& node : path->Nodes()) text += (text.empty() ? u"" : u"/") + NodeText(node);
    return CopyToPool(text);
}

bool IsInSet(char16_t character, std::u16string_view set) {
    for (size_t i = 0; i < set.size(); ++i) {
        const char16_t first = set[i];
        if (i + 2 < set.size() && set[i + 1] == u'-') i += 2;
        if (character >= first && character <= set[i]) return true;
    }
    return false;
}

bool Matches(std::u16string_view text, std::u16string_view pattern) {
    if (pattern.empty()) return text.empty();
    if (pattern[0] == u'*')
        return Matches(text, pattern.substr(1)) || (!text.empty() && Matches(text.substr(1), pattern));
    if (text.empty()) return false;
    if (pattern[0] != u'[')
        return (pattern[0] == u'?' || pattern[0] == text[0]) && Matches(text.substr(1), pattern.substr(1));
    const size_t close = pattern.find(u']');
    return close != pattern.npos && IsInSet(text[0], pattern.substr(1, close - 1)) &&
           Matches(text.substr(1), pattern.substr(close + 1));
}

using Collation = efi::UnicodeCollationProtocol;

template <char16_t (*kFold)(char16_t)>
void FoldCase(Collation*, char16_t* text) {
    for (; *text; ++text) *text = kFold(*text);
}

efi::DevicePathToTextProtocol toText{ConvertNode, ConvertPath};

Collation collation{
    [](Collation*, const char16_t* a, const char16_t* b) -> int64_t { return ToUpper(a).compare(ToUpper(b)); },
    [](Collation*, const char16_t* text, const char16_t* pattern) { return Matches(ToUpper(text), ToUpper(pattern)); },
    FoldCase<ToLower>,
    FoldCase<ToUpper>,
    nullptr,
    nullptr,
    "en",
};

}  // namespace

void InstallTextServices() {
    InstallProtocol(toText);
    InstallProtocol(collation);
}

}  // namespace ovani::fake
