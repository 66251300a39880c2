#include "gui/image/streams/device_file.h"

#include <algorithm>

#include "gui/image/streams/device_kinds.h"
#include "platform/base/files.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/load_file.h"

namespace ovani {
namespace {

constexpr std::u16string_view kDigits = u"0123456789";

// The text before and after the first colon.
std::pair<std::u16string_view, std::u16string_view> SplitAtColon(std::u16string_view text) {
    const size_t colon = text.find(u':');
    if (colon == text.npos) return {text, {}};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

std::optional<uint64_t> ParseNumber(std::u16string_view digits, unsigned base) {
    uint64_t value = 0;
    for (const char16_t c : digits) {
        const std::optional<uint8_t> digit = HexDigitValue(c);
        if (!digit || value > (UINT64_MAX - *digit) / base) return std::nullopt;
        value = value * base + *digit;
    }
    return value;
}

// No digits at all are 0.
std::optional<uint64_t> ParseHex(std::u16string_view text) {
    return ParseNumber(StartsWithIgnoringCase(text, u"0x") ? text.substr(2) : text, 16);
}

std::optional<ByteRange> ParseRange(std::u16string_view text) {
    const auto [startText, lengthText] = SplitAtColon(text);
    const std::optional<uint64_t> start = ParseHex(startText);
    const std::optional<uint64_t> length = ParseHex(lengthText);
    if (startText.empty() || !start || !length) return std::nullopt;
    return ByteRange{*start, *length};
}

// The handle that the first number in the path selects among those with the protocol, or null.
efi::Handle NumberedDevice(std::u16string_view path, const Guid& protocol) {
    const size_t first = path.find_first_of(kDigits);
    if (first == path.npos) return nullptr;
    path.remove_prefix(first);
    const std::optional<uint64_t> number = ParseNumber(path.substr(0, path.find_first_not_of(kDigits)), 10);
    const std::vector<efi::Handle> handles = HandlesWith(protocol);
    return number && *number < handles.size() ? handles[*number] : nullptr;
}

// Such a name is never taken for a label: a drive called "fs0" must not capture the paths of another device.
bool IsDeviceName(std::u16string_view name) {
    const std::u16string kind = ToUpper(name.substr(0, name.find_last_not_of(kDigits) + 1));
    const bool numbered = kind.size() < name.size();
    return kind == u"A" || (numbered && (kind == u"FS" || kind == u"FV" || kind == u"B" || kind == u"L"));
}

std::u16string LabelOf(efi::Handle volume) {
    File root;
    Bytes info;
    if (Failed(File::OpenRoot(volume, root)) || Failed(root.GetInfo(efi::FileSystemInfo::kGuid, info))) return {};
    ByteReader reader(info);
    reader.Skip(sizeof(efi::FileSystemInfo));
    return TextFromBytes(reader.Rest());
}

efi::Handle LabelledVolume(std::u16string_view name) {
    const auto matches = [](char16_t typed, char16_t label) {
        return typed == label || (typed == u'_' && label == u' ');
    };
    for (const efi::Handle volume : HandlesWith<efi::SimpleFileSystemProtocol>()) {
        const std::u16string label = LabelOf(volume);
        if (label.size() >= name.size() && std::equal(name.begin(), name.end(), label.begin(), matches)) return volume;
    }
    return nullptr;
}

std::unique_ptr<DeviceFile> OpenInVolume(efi::Handle volume, std::u16string_view text, efi::SectionType section) {
    if (text.starts_with(u'\\') || text.starts_with(u'/')) text.remove_prefix(1);
    const auto [name, typeText] = SplitAtColon(text);
    if (name.empty()) return OpenWholeFirmwareVolume(volume);
    if (!typeText.empty()) {
        const std::optional<uint64_t> type = ParseHex(typeText);
        if (!type || *type > UINT8_MAX) return nullptr;
        section = static_cast<efi::SectionType>(*type);
    }
    return OpenFirmwareFile(volume, name, section);
}

}  // namespace

Status DeviceFile::Read(MutableByteSpan buffer, size_t& count) {
    count = 0;
    if (buffer.size() > size_ - position_) return Status::EndOfFile;
    size_t delivered = buffer.size();
    RETURN_IF_FAILED(ReadAt(position_, buffer, delivered));
    count = std::min(delivered, buffer.size());
    position_ += count;
    return Status::Success;
}

Status DeviceFile::Seek(int64_t offset, SeekOrigin origin) {
    if (origin == SeekOrigin::End && offset != 0) return Status::Unsupported;
    const uint64_t base = origin == SeekOrigin::Start ? 0 : origin == SeekOrigin::Current ? position_ : size_;
    uint64_t position = 0;
    if (__builtin_add_overflow(base, offset, &position) || position > size_) return Status::NotFound;
    RETURN_IF_FAILED(OnSeek(position));
    position_ = position;
    return Status::Success;
}

std::unique_ptr<DeviceFile> OpenDeviceFile(std::u16string_view path, uint64_t mode, efi::SectionType defaultSection) {
    const auto [device, rest] = SplitAtColon(path);
    if (device.empty() || device.size() == path.size()) return nullptr;

    if (const efi::Handle volume = IsDeviceName(device) ? nullptr : LabelledVolume(device)) {
        return OpenFileSystemFile(volume, rest, mode);
    }
    if (StartsWithIgnoringCase(device, u"fs")) {
        return OpenFileSystemFile(NumberedDevice(path, efi::SimpleFileSystemProtocol::kGuid), rest, mode);
    }
    if (StartsWithIgnoringCase(device, u"fv")) {
        return OpenInVolume(NumberedDevice(path, efi::FirmwareVolume2Protocol::kGuid), rest, defaultSection);
    }
    const char16_t kind = ToLower(device.front());
    if (kind == u'l') return OpenLoadFileDevice(NumberedDevice(path, efi::LoadFileProtocol::kGuid));

    const std::optional<ByteRange> range = ParseRange(rest);
    if (range && kind == u'a') return OpenMemoryRange(*range);
    if (range && kind == u'b') return OpenBlockRange(NumberedDevice(path, efi::BlockIoProtocol::kGuid), *range);
    return nullptr;
}

}  // namespace ovani
