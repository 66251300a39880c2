/*
 * Answers HII configuration strings, which name a store by GUID, name and device path in
 * hexadecimal and then list ranges of it. FindOwner reads that header and looks for the driver and
 * the store in its forms. ExtractConfig and RouteConfig then either pass the string to the
 * driver's Config Access protocol or, for an EFI variable store, read the variable and convert it
 * with BlockToConfig or ConfigToBlock. The Take functions eat fields from the front of a view, so
 * they have to be called in the order of the string.
 */
#include "tests/fake/hii/config_routing.h"

#include <algorithm>

#include "platform/base/format.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"
#include "platform/uefi/hii_config_access.h"
#include "tests/fake/firmware.h"

namespace ovani::fake {
namespace {

/// Takes `key` and the hexadecimal digits behind it from the front of `text`; the bytes are in the order written.
std::optional<Bytes> TakeField(std::u16string_view& text, std::u16string_view key) {
    // On a missing key or a bad digit `text` is left as it was.
    if (!text.starts_with(key)) return std::nullopt;
    // The search starts behind the key, whose own first character may be "&". For the last field
    // it finds nothing, and substr cuts the huge count down to the rest of the text.
    const std::u16string_view digits = text.substr(key.size(), text.find(u'&', key.size()) - key.size());
    Bytes bytes((digits.size() + 1) / 2);
    // An odd number of digits starts in the low half of the first byte: "123" becomes 01 23.
    size_t nibble = digits.size() % 2;
    for (const char16_t digit : digits) {
        if (!HexDigitValue(digit)) return std::nullopt;
        uint8_t& byte = bytes[nibble++ / 2];
        byte = static_cast<uint8_t>(byte << 4 | *HexDigitValue(digit));
    }
    text.remove_prefix(key.size() + digits.size());
    return bytes;
}

std::optional<size_t> TakeNumber(std::u16string_view& text, std::u16string_view key) {
    const auto bytes = TakeField(text, key);
    if (!bytes) return std::nullopt;
    size_t value = 0;
    // The first byte written is the highest: "1F4" is taken as 01 F4 and gives 500. A field
    // without digits gives 0.
    for (const uint8_t byte : *bytes) value = value << 8 | byte;
    return value;
}

struct Header {
    Guid guid;
    std::u16string name;
    Bytes path;
};

std::optional<Header> TakeHeader(std::u16string_view& text) {
    const auto guid = TakeField(text, u"GUID=");
    const auto name = TakeField(text, u"&NAME=");
    const auto path = TakeField(text, u"&PATH=");
    // The size is checked before a Guid is read from the bytes. On failure `text` may already have
    // lost its first fields.
    if (!guid || guid->size() != sizeof(Guid) || !name || !path) return std::nullopt;
    Header header{*ReadAt<Guid>(*guid), {}, *path};
    // Four digits make one character, high byte first: "00530065" is "Se".
    for (ByteReader characters(*name); !characters.AtEnd();) header.name += characters.U16BigEndian();
    return header;
}

struct Range {
    size_t offset;
    size_t width;
};

std::optional<Range> TakeRange(std::u16string_view& text) {
    // TakeField stops in front of the next "&", so a range behind a header starts with it. Both
    // numbers are hexadecimal: "&OFFSET=10&WIDTH=2" means two bytes at 16.
    const auto offset = TakeNumber(text, text.starts_with(u'&') ? u"&OFFSET=" : u"OFFSET=");
    const auto width = TakeNumber(text, u"&WIDTH=");
    return offset && width ? std::optional(Range{*offset, *width}) : std::nullopt;
}

/// Where a configuration goes.
struct Owner {
    Header header;
    efi::HiiConfigAccessProtocol* access = nullptr;
    std::optional<uint32_t> variableAttributes;  // of an EFI variable store
    std::optional<uint16_t> size;                // of that or of a buffer store
};

void FindStore(ByteSpan forms, Owner& owner) {
    constexpr uint8_t kBufferStore = 0x24;
    constexpr uint8_t kEfiStore = 0x26;
    ByteReader reader(forms.subspan(sizeof(efi::HiiPackageHeader)));
    while (!reader.AtEnd()) {
        const uint8_t opcode = reader.U8();
        // The length byte counts the two bytes of the opcode's header, and its top bit is the
        // scope flag: 0x8E stands for 14 bytes, of which 12 follow. Taking the body here moves
        // `reader` to the next opcode whatever is done with this one.
        ByteReader store(reader.Bytes((reader.U8() & 0x7FU) - 2));
        if (opcode != kBufferStore && opcode != kEfiStore) continue;
        // An EFI variable store has its number before the GUID, a buffer store behind it.
        if (opcode == kEfiStore) store.U16();
        const auto guid = store.Read<Guid>();
        // For a buffer store this is the store's number, read just to get to the size behind it.
        const uint32_t attributes = opcode == kEfiStore ? store.U32() : store.U16();
        const uint16_t size = store.U16();
        // The forms hold the name in ASCII and the header in UTF-16, so it is widened to compare.
        // The walk goes on after a match, so the last matching store sets the size.
        if (guid != owner.header.guid || Widen(AsciiFromBytes(store.Rest())) != owner.header.name) continue;
        owner.size = size;
        if (opcode == kEfiStore) owner.variableAttributes = attributes;
    }
}

// Leaves `text` at the elements behind the header. Success means that `access` or
// `variableAttributes` is set, so callers may use `access` unchecked when there are no attributes.
Status FindOwner(std::u16string_view& text, Owner& owner) {
    const auto header = TakeHeader(text);
    if (!header) return Status::InvalidParameter;
    owner.header = *header;
    for (efi::Handle driver : HandlesWith<efi::DevicePath>()) {
        if (!SameBytes(DevicePath::Of(driver)->View(), header->path)) continue;
        owner.access = ProtocolOn<efi::HiiConfigAccessProtocol>(driver);
        for (const Bytes& forms : Current().hii.FormsOf(driver)) FindStore(forms, owner);
        // A buffer store alone is not enough, since its contents can be reached only through the
        // driver; the search then goes on to the next handle.
        if (owner.access || owner.variableAttributes) return Status::Success;
    }
    return Status::NotFound;
}

}  // namespace

ConfigRouting::ConfigRouting() {
    protocol.ExtractConfig = Thunk<&ConfigRouting::ExtractConfig>::Member;
    protocol.RouteConfig = Thunk<&ConfigRouting::RouteConfig>::Member;
    protocol.BlockToConfig = Thunk<&ConfigRouting::BlockToConfig>::Member;
    protocol.ConfigToBlock = Thunk<&ConfigRouting::ConfigToBlock>::Member;
}

Status ConfigRouting::ExtractConfig(const char16_t* request, const char16_t** progress, char16_t** results) {
    if (!progress || !results) return Status::InvalidParameter;
    *progress = request;
    if (!request) return Status::InvalidParameter;
    // Recorded before it is parsed, so a test also sees requests that are refused.
    extracted.emplace_back(request);
    *results = nullptr;
    std::u16string_view elements = request;
    Owner owner;
    RETURN_IF_FAILED(FindOwner(elements, owner));

    std::u16string full = request;
    // A header without elements asks for the whole store: with a size of 500 this adds
    // "&OFFSET=0&WIDTH=1f4". If no store was found, the driver gets the request as it is.
    if (elements.empty() && owner.size) full += Format(u"&OFFSET=0&WIDTH=%x", *owner.size);
    // Progress within `full` would point into a local copy, so it is dropped. The caller's pointer
    // stays at the start of the request on failure and goes to its end on success.
    const char16_t* reached = nullptr;
    if (owner.variableAttributes) {
        Bytes data;
        RETURN_IF_FAILED(ReadVariable(owner.header.name, owner.header.guid, data));
        RETURN_IF_FAILED(BlockToConfig(full.c_str(), data.data(), data.size(), results, &reached));
    } else {
        RETURN_IF_FAILED(owner.access->ExtractConfig(owner.access, full.c_str(), &reached, results));
    }
    *progress = request + ViewOf(request).size();
    return Status::Success;
}

Status ConfigRouting::RouteConfig(const char16_t* configuration, const char16_t** progress) {
    if (!progress) return Status::InvalidParameter;
    *progress = configuration;
    if (!configuration) return Status::InvalidParameter;
    routed.emplace_back(configuration);
    std::u16string_view elements = configuration;
    Owner owner;
    RETURN_IF_FAILED(FindOwner(elements, owner));
    // The driver gets the caller's own string, so its progress can be passed straight back.
    if (!owner.variableAttributes) return owner.access->RouteConfig(owner.access, configuration, progress);

    Bytes data;
    // The variable is read first so that bytes the string does not mention keep their values.
    RETURN_IF_FAILED(ReadVariable(owner.header.name, owner.header.guid, data));
    // A copy, because ConfigToBlock overwrites it with the index of the last byte, while `data`
    // has to keep its full length for the write. A range past the end fails there, and the
    // variable stays unchanged.
    size_t size = data.size();
    RETURN_IF_FAILED(ConfigToBlock(configuration, data.data(), &size, progress));
    return WriteVariable(owner.header.name, owner.header.guid, *owner.variableAttributes, data);
}

Status ConfigRouting::BlockToConfig(const char16_t* request, const uint8_t* block, size_t size,
                                    char16_t** configuration, const char16_t** progress) {
    if (!progress || !configuration) return Status::InvalidParameter;
    *progress = request;
    std::u16string_view rest = ViewOf(request);
    if (!block || !TakeHeader(rest)) return Status::InvalidParameter;
    *configuration = nullptr;
    // `rest` still points into `request`, so this copies the header just as it was written.
    std::u16string answer(request, rest.data());
    while (!rest.empty()) {
        *progress = rest.data();
        const auto range = TakeRange(rest);
        if (!range) return Status::InvalidParameter;
        // A range that does not lie within the block gives no value.
        const auto value = Slice({block, size}, range->offset, range->width);
        if (!value) return Status::DeviceError;
        answer.append(*progress, rest.data()).append(u"&VALUE=");
        // Values are written highest byte first, two digits to a byte, while the block has the
        // lowest first: 34 12 becomes "1234".
        for (auto byte = value->rbegin(); byte != value->rend(); ++byte) answer += Format(u"%02x", *byte);
    }
    *progress = rest.data();
    *configuration = CopyToPool(answer);
    return *configuration ? Status::Success : Status::OutOfResources;
}

Status ConfigRouting::ConfigToBlock(const char16_t* configuration, uint8_t* block, size_t* size,
                                    const char16_t** progress) {
    if (!progress || !size) return Status::InvalidParameter;
    *progress = configuration;
    std::u16string_view rest = ViewOf(configuration);
    if (!TakeHeader(rest)) return Status::InvalidParameter;
    size_t needed = 0;
    while (!rest.empty()) {
        *progress = rest.data();
        const auto range = TakeRange(rest);
        auto value = TakeField(rest, u"&VALUE=");
        if (!range || !value) return Status::InvalidParameter;
        // Back to the block's order, lowest byte first. The resize then fits the value to the
        // width: VALUE=5 with WIDTH=2 is stored as 05 00, and surplus high bytes are cut off.
        std::reverse(value->begin(), value->end());
        value->resize(range->width);
        needed = std::max(needed, range->offset + range->width);
        // A range that does not fit is passed over and the loop goes on, so that `needed` covers
        // all elements. Ranges that fit are written even if the call then ends in BufferTooSmall.
        if (block && range->offset + range->width <= *size) CopyBytes({block + range->offset, range->width}, *value);
    }
    *progress = rest.data();
    if (needed > *size) {
        *size = needed;
        return Status::BufferTooSmall;
    }
    // The index of the last byte written, not a size.
    *size = needed - 1;
    // A null block still gets its size worked out before the call is refused.
    return block ? Status::Success : Status::InvalidParameter;
}

}  // namespace ovani::fake
